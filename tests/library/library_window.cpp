#include "library_window.h"

#include "platform/gui/application.h"
#include "settings/apply_language.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "shell/window.h"
#include "ui/main_window.h"

void UseLibraryWindow()
{
    if (MainWindow)
        return;
    gui::ApplyToolkitLook();
    RegisterEmbeddedFiles();
    LoadLanguageTexts(EnglishLanguage);
    CreateMainWindow();
    BuildWindowContent();
    ApplyLanguage(EnglishLanguage);
}
