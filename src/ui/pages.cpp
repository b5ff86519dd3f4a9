/*
 * Defines the page panels, each null until its builder makes it; PlayerPage also serves as the
 * connecting page.
 */
#include "ui/pages.h"

gui::Panel* StationListPage = nullptr;
gui::Panel* PlayerPage = nullptr;
gui::Panel* OptionsPage = nullptr;
gui::Panel* UpdatePage = nullptr;
gui::Panel* AboutPage = nullptr;
gui::Panel* CreditsPage = nullptr;
gui::Panel* EditorPage = nullptr;
gui::Panel* ProxyPage = nullptr;
