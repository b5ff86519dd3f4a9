// The proxy password never reaches vlm.ini: the file's field holds the placeholder
// or nothing, and the password lives in the secret store (save flag 1) or for the
// run only.
#include "platform/gui/requesters.h"
#include "settings/proxy_password.h"
#include "settings_fixture.h"
#include "support/fake_secret_store.h"

#include <functional>

using namespace settingstest;

namespace {

// Key of the proxy password in the fake store's secrets map, built from the same name the settings
// code uses, so the tests look where the code writes.
const QString SecretName = ProxyPasswordSecretName.toString();

class ProxyPasswordTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The store is a member, so it lives as long as the test. A test that wants no store at
        // all resets this to nullptr.
        SetProxyPasswordStore(&store);
        SettingsProxyServer = QStringLiteral("10.1.1.1:3128");
        SettingsProxyUser = QStringLiteral("bob");
    }
    // Returns the Proxy line of the written vlm.ini, trimmed so a trailing carriage return does
    // not enter the comparison. Returns an empty array when no line starts with that key.
    QByteArray ProxyLine() const
    {
        for (const QByteArray& line : Ini().split('\n'))
            if (line.startsWith("Proxy\t\t="))
                return line.trimmed();
        return {};
    }
    testsupport::FakeSecretStore store;
};

}  // namespace

TEST_F(ProxyPasswordTest, FieldHoldsOnlyThePlaceholderOrNothing)
{
    // Each row gives the save flag, the typed password, the expected Proxy line and what the store
    // must hold afterwards. The text "password" is written into the field under either flag. Any
    // other password leaves the field empty. Only flag 1 with a non-empty password puts it in the
    // store: for example, 1 and "s3cret" stores "s3cret".
    const struct {
        int flag;
        const char* password;
        const char* line;
        const char* stored;  // nullptr: nothing in the store afterwards
    } cases[] = {
        {0, "password", "Proxy\t\t=0;10.1.1.1:3128;bob;password;", nullptr},
        {1, "password", "Proxy\t\t=1;10.1.1.1:3128;bob;password;", nullptr},
        {0, "s3cret", "Proxy\t\t=0;10.1.1.1:3128;bob;;", nullptr},
        {1, "s3cret", "Proxy\t\t=1;10.1.1.1:3128;bob;;", "s3cret"},
        {1, "", "Proxy\t\t=1;10.1.1.1:3128;bob;;", nullptr},
    };
    for (const auto& c : cases) {
        // A stale entry before every save shows whether the save replaces it (flag 1 with a real
        // password) or removes it (flag 0, the placeholder, or an empty password), rather than
        // leaving it alone.
        store.secrets = {{SecretName, QStringLiteral("from an earlier run")}};
        SettingsSaveProxyPassword = c.flag;
        SettingsProxyPassword = QString::fromLatin1(c.password);
        SaveSettings();
        // The flag and password in the message name the failing row.
        EXPECT_EQ(ProxyLine(), QByteArray(c.line)) << c.flag << " " << c.password;
        if (c.stored)
            EXPECT_EQ(store.secrets.value(SecretName), QString::fromLatin1(c.stored));
        else
            EXPECT_FALSE(store.secrets.contains(SecretName)) << c.flag << " " << c.password;
    }
}

TEST_F(ProxyPasswordTest, SavedPasswordComesBackFromTheStore)
{
    SettingsSaveProxyPassword = 1;
    // The semicolon would split the ;-separated line, and ä has different bytes in Latin-1 and
    // UTF-8, so the check below looks for the plain digits, which read alike in either encoding.
    SettingsProxyPassword = QStringLiteral("pä55;word");
    SaveSettings();
    EXPECT_FALSE(Ini().contains("55"));
    // Start values first, so the password seen after loading can only have come from the store.
    RestoreStartValues();
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QStringLiteral("pä55;word"));
    EXPECT_EQ(SettingsProxyUser, QStringLiteral("bob"));
}

TEST_F(ProxyPasswordTest, EmptyFieldWithoutSaveFlagIsAnEmptyPassword)
{
    // With flag 0 the loader must not ask the store at all, so the stale secret stays unread and
    // the call count stays zero.
    store.secrets = {{SecretName, QStringLiteral("stale")}};
    WriteIni(IniLines({"Proxy\t\t=0;10.1.1.1:3128;bob;;"}));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QString());
    EXPECT_EQ(store.calls, 0);
}

TEST_F(ProxyPasswordTest, StoreHoldingNothingGivesAnEmptyPassword)
{
    // Flag 1 with an empty store: the lookup finds nothing and the password is empty, not the
    // placeholder.
    WriteIni(IniLines({"Proxy\t\t=1;10.1.1.1:3128;bob;;"}));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QString());
}

TEST_F(ProxyPasswordTest, PlainPasswordOfAnOldFileMovesToTheStore)
{
    // A plain password left in the field is still loaded, and the next save with flag 1 moves it
    // into the store and empties the field.
    WriteIni(IniLines({"Proxy\t\t=1;10.1.1.1:3128;bob;plain-old;"}));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QStringLiteral("plain-old"));
    SaveSettings();
    EXPECT_EQ(ProxyLine(), QByteArray("Proxy\t\t=1;10.1.1.1:3128;bob;;"));
    EXPECT_EQ(store.secrets.value(SecretName), QStringLiteral("plain-old"));
    EXPECT_FALSE(Ini().contains("plain-old"));
}

TEST_F(ProxyPasswordTest, PlainPasswordOfAnOldFileIsDroppedWithoutSaveFlag)
{
    // Under flag 0 the plain password serves this run, but the save neither writes nor stores it,
    // so the following load gives an empty password.
    WriteIni(IniLines({"Proxy\t\t=0;10.1.1.1:3128;bob;plain-old;"}));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QStringLiteral("plain-old"));
    SaveSettings();
    EXPECT_FALSE(Ini().contains("plain-old"));
    EXPECT_TRUE(store.secrets.isEmpty());
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QString());
}

TEST_F(ProxyPasswordTest, WithoutAStoreThePasswordLastsForTheRunOnly)
{
    // With no store, the save keeps the typed password in memory and out of the file. After
    // reloading it is gone, while the flag read from the file is still 1.
    SetProxyPasswordStore(nullptr);
    SettingsSaveProxyPassword = 1;
    SettingsProxyPassword = QStringLiteral("run-only");
    SaveSettings();
    EXPECT_FALSE(Ini().contains("run-only"));
    EXPECT_EQ(SettingsProxyPassword, QStringLiteral("run-only"));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QString());
    EXPECT_EQ(SettingsSaveProxyPassword, 1);
}

TEST_F(ProxyPasswordTest, StoreThatDidNotAnswerAtStartIsNotEmptiedAtExit)
{
    store.secrets = {{SecretName, QStringLiteral("kept")}};
    // The store fails at load, so the empty password is a failed read, not a choice. The save
    // after the store returns must leave "kept" in place, where an empty password under flag 1
    // would otherwise remove the entry.
    store.available = false;
    WriteIni(IniLines({"Proxy\t\t=1;10.1.1.1:3128;bob;;"}));
    LoadSettings();
    EXPECT_EQ(SettingsProxyPassword, QString());
    store.available = true;
    SaveSettings();
    EXPECT_EQ(store.secrets.value(SecretName), QStringLiteral("kept"));
}

// The password never goes into vlm.ini: when no store takes it, the user is told once a
// run, at the tick of "Save Password" or else at the save.
TEST_F(ProxyPasswordTest, APasswordNoStoreKeepsIsReportedOnceARun)
{
    // Text of the message that the password lasts for this run only.
    const QString told = ProxyPasswordRunOnlyText.toString();
    const QString noBox = QStringLiteral("(no box since)");
    // Shows the marker noBox before the step, so if the last requester text is still noBox
    // afterwards, the step showed no message.
    const auto lastBoxOf = [&](const std::function<void()>& step) {
        gui::MessageInfo(noBox);
        step();
        return gui::LastRequesterText();
    };
    const auto save = [] { SaveSettings(); };
    SettingsSaveProxyPassword = 1;
    SettingsProxyPassword = QStringLiteral("s3cret");
    // With a store that answers, neither ticking the flag nor saving raises a message.
    EXPECT_EQ(lastBoxOf(TellWhenTheProxyPasswordCannotBeKept), noBox) << "a store that answers";
    EXPECT_EQ(lastBoxOf(save), noBox);

    // Once the store stops answering, the tick tells the user, and the save that follows in the
    // same run stays silent.
    store.available = false;
    EXPECT_EQ(lastBoxOf(TellWhenTheProxyPasswordCannotBeKept), told);
    EXPECT_EQ(lastBoxOf(save), noBox) << "told at the tick already";

    // The next run's flag comes from vlm.ini, and nothing was ticked: the save tells.
    LoadSettings();
    SettingsProxyPassword = QStringLiteral("typed at the prompt");
    // The reloaded flag was never ticked in this run, so the save is the first chance to tell, and
    // the typed password still stays out of the file.
    EXPECT_EQ(lastBoxOf(save), told);
    EXPECT_FALSE(Ini().contains("typed"));
    SettingsProxyPassword.clear();
    EXPECT_EQ(lastBoxOf(save), noBox) << "no password, nothing lost";
}
