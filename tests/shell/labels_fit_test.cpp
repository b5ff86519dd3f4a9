// Every one-line label shows its whole text in every built-in language: a centred
// text wider than its label is cut at both ends, a left-aligned one at its end.
#include "window_fixture.h"

#include "settings/apply_language.h"
#include "settings/language_texts.h"
#include "ui/main_window.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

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

}  // namespace
