// Time formatting in the C locale, durations and URL blank escaping.
#include "settings/time_text.h"
#include "settings/url_text.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Local noon, so that no time zone moves the date.
std::time_t LocalTime(int year, int month, int day, int hour = 12)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(FormatMinutesSeconds, Durations)
{
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, ", 00:00"},     {0.9f, ", 00:00"},   {59.9f, ", 00:59"},  {60.0f, ", 01:00"},
        {61.0f, ", 01:01"},    {599.5f, ", 09:59"}, {600.0f, ", 10:00"}, {3599.0f, ", 59:59"},
        {6000.0f, ", 100:00"}, {-5.0f, ", 00:00"},  {-65.0f, ", 00:00"}, {NAN, ", 00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatMinutesSeconds(c.seconds), c.text);
    }
}

TEST(EscapeUrlSpaces, OnlyBlanksAreEscaped)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"http://host/a", "http://host/a"},
        {"a b", "a%20b"},
        {"a  b ", "a%20%20b%20"},
        {"q=a&b\tc%20", "q=a&b\tc%20"},  // nothing else is touched
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeUrlSpaces(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(EscapeUrlSpaces(QString::fromUtf8("ü ü")), QString::fromUtf8("ü%20ü"));
}

TEST(FormatTime, PatternsCallersUse)
{
    const std::time_t saturday = LocalTime(2023, 7, 15, 9);
    EXPECT_EQ(FormatCalendarTime(saturday, "%Y/%m"), "2023/07");
    EXPECT_EQ(FormatCalendarTime(saturday, "%y%m%d"), "230715");
    EXPECT_EQ(FormatCalendarTime(saturday, "%H:%M"), "09:00");
    EXPECT_EQ(FormatCalendarTime(saturday, "%A %d %b %Y"), "Saturday 15 Jul 2023");
    EXPECT_EQ(FormatCalendarTime(saturday, QString::fromUtf8("%d/%m/%Y ä")), QString::fromUtf8("15/07/2023 ä"));
    // Longer than the 255-byte buffer: nothing rather than a cut text.
    EXPECT_EQ(FormatCalendarTime(saturday, QString(300, u'x')), "");
    EXPECT_EQ(FormatCalendarTime(saturday, QString(255, u'x')), QString(255, u'x'));
}

TEST(FormatTime, NowIsTheCurrentLocalMonth)
{
    QString expected;
    QString now;
    // Read again once in case the month turned between the two readings.
    for (int attempt = 0; attempt < 2 && (attempt == 0 || now != expected); ++attempt) {
        expected = QDateTime::currentDateTime().toString("yyyy/MM");
        now = FormatNow("%Y/%m");
    }
    EXPECT_EQ(now, expected);
    EXPECT_EQ(FormatCurrentTime("%Y"), expected.left(4));
}

TEST(FormatTime, FileTimeIsTheModificationTime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("station.vlm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromSecsSinceEpoch(LocalTime(2021, 3, 4)), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(FormatFileTime(path, "%d/%m/%Y"), "04/03/2021");
    EXPECT_EQ(FormatFileTime(folder.filePath("missing.vlm"), "%d/%m/%Y"), "");
}

// Switches the process to German the way a German desktop does (LANG, the C library
// locale that Qt sets, Qt's default locale) and back. The locale is built into a
// temporary folder with localedef when the system has not generated it.
class GermanProcessLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLocale = std::setlocale(LC_ALL, nullptr);
        savedLang = qgetenv("LANG");
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && GenerateLocale())
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        qputenv("LANG", "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, savedLocale.c_str());
        qputenv("LANG", savedLang);
        qunsetenv("LOCPATH");
        QLocale::setDefault(QLocale::system());
    }

    bool GenerateLocale()
    {
        if (!localeFolder.isValid())
            return false;
        const int rc
            = QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", localeFolder.filePath("de_DE.UTF-8")});
        if (rc != 0)
            return false;
        qputenv("LOCPATH", localeFolder.path().toLocal8Bit());
        return true;
    }

    static QString PlainStrftime(std::time_t t, const char* pattern)
    {
        std::tm local{};
        localtime_r(&t, &local);
        char buffer[256];
        return QString::fromUtf8(buffer, qsizetype(std::strftime(buffer, sizeof buffer, pattern, &local)));
    }

    std::string savedLocale;
    QByteArray savedLang;
    QTemporaryDir localeFolder;
};

TEST_F(GermanProcessLocale, DayAndMonthNamesStayEnglish)
{
    const std::time_t t = LocalTime(2023, 10, 7);
    // Shows that the process really runs in German, or the test would prove nothing.
    if (PlainStrftime(t, "%A") != "Samstag")
        GTEST_SKIP() << "de_DE.UTF-8 is not available and could not be generated with localedef";
    EXPECT_EQ(FormatCalendarTime(t, "%A %d %b %Y"), "Saturday 07 Oct 2023");
    EXPECT_EQ(FormatNow("%a %b").size(), 7);
    const QString now = FormatNow("%A");
    EXPECT_TRUE(now.endsWith("day")) << now.toStdString();
}

}  // namespace
