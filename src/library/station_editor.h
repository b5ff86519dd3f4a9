#pragma once
// The station editor and playlist import.
#include <QString>
namespace gui { struct Event; }

void OpenEditorFile(const QString& path);
// EditorScrollPanel, NewStationButton, EditorLogoCombo, EditorSaveButton, EditorCancelButton,
// EditorFileNameField, the editor's clear, URL and logo icons.
void HandleStationEditorEvent(const gui::Event& event);
