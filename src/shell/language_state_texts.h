#pragma once
// The language texts that follow run-time state (see settings/apply_language.h).

// Makes ApplyLanguage put them on as its last step; the window build calls it.
void InstallLanguageStateTexts();
