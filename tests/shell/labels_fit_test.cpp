// Every one-line label shows its whole text in every built-in language: a centred
// text wider than its label is cut at both ends, a left-aligned one at its end. And
// every label draws its text where the page's layout puts it, at its left edge, centre
// or right edge, also when the text runs right to left.
#include "window_fixture.h"

#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "ui/main_window.h"

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The columns of the label's drawn text, from its first to its last inked pixel, in
// the label's own coordinates; (−1, −1) when nothing is drawn.
std::pair<int, int> InkedColumns(QLabel* label)
{
    QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());  // the text alone
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qAlpha(picture.pixel(x, y)) != 0) {
                first = first == -1 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

// How far the text may stand off its edge: its leading or trailing blanks, and the
// glyphs' own side bearings.
int Slack(const QLabel* label, bool leading)
{
    const QString text = label->text();
    int blanks = 0;
    while (blanks < text.size() && text.at(leading ? blanks : text.size() - 1 - blanks).isSpace())
        ++blanks;
    return label->fontMetrics().horizontalAdvance(leading ? text.left(blanks) : text.right(blanks)) + 3;
}

TEST(LabelsFit, EveryOneLineLabelHoldsItsTextInEveryLanguage)
{
    UseBuiltWindow();
    const QList<QLabel*> labels = MainWindow->Widget()->findChildren<QLabel*>();
    ASSERT_GT(labels.size(), 20);
    for (int language = 0; language < BuiltInLanguageCount; ++language) {
        LoadLanguageTexts(language);
        ApplyLanguage(language);
        for (const QLabel* label : labels) {
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width())
                << "language " << language << ", " << label->objectName().toStdString() << ": "
                << label->text().toStdString();
        }
    }
    LoadLanguageTexts(EnglishLanguage);
    ApplyLanguage(EnglishLanguage);
}

TEST(LabelsFit, EveryLabelDrawsItsTextWhereTheLayoutPutsItInEveryLanguage)
{
    UseBuiltWindow();
    const QList<QLabel*> labels = MainWindow->Widget()->findChildren<QLabel*>();
    int rightToLeft = 0;
    for (int language = 0; language < BuiltInLanguageCount; ++language) {
        LoadLanguageTexts(language);
        ApplyLanguage(language);
        for (QLabel* label : labels) {
            if (label->text().trimmed().isEmpty())
                continue;
            rightToLeft += label->text().isRightToLeft() ? 1 : 0;
            const auto [first, last] = InkedColumns(label);
            const QRect box = label->contentsRect();
            const Qt::Alignment align = label->alignment() & (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight);
            const std::string where = "language " + std::to_string(language) + ", " + label->objectName().toStdString()
                + ": " + label->text().toStdString();
            ASSERT_NE(first, -1) << where;
            if (align == Qt::AlignLeft)
                EXPECT_LE(first - box.left(), Slack(label, true)) << where;
            else if (align == Qt::AlignRight)
                EXPECT_LE(box.right() - last, Slack(label, false)) << where;
            else
                EXPECT_LE(std::abs((first + last) - (box.left() + box.right())), 2 * Slack(label, true)) << where;
        }
    }
    EXPECT_GT(rightToLeft, 20) << "the labels of a right-to-left language were looked at";
    LoadLanguageTexts(EnglishLanguage);
    ApplyLanguage(EnglishLanguage);
}

}  // namespace
