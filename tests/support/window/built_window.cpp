/*
 * Builds the main window the way start-up does, skipping everything once MainWindow is set, so
 * later calls in the process do nothing.
 */
#include "support/window/built_window.h"

#include "platform/gui/application.h"
#include "settings/apply_language.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "shell/shell_requests_install.h"
#include "shell/window_build.h"
#include "ui/main_window.h"

void BuildMainWindowOnce(const std::function<void()>& afterBuild)
{
    if (MainWindow)
        return;
    InstallShellRequests();
    gui::ApplyToolkitLook();
    RegisterEmbeddedFiles();
    LoadLanguageTexts(EnglishLanguage);
    CreateMainWindow();
    BuildWindowContent();
    // The hook runs before the English texts are applied.
    if (afterBuild)
        afterBuild();
    ApplyLanguage(EnglishLanguage);
}
