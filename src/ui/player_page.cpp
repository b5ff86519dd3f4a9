/*
 * Defines the player page's gadget pointers, each starting null. The header declares them for
 * other files, and PlayerPanes is indexed by ServerListPane, SongHistoryPane and RecordLogPane.
 */
#include "ui/player_page.h"

gui::Label* TitleLabel = nullptr;
gui::Label* StatusLabel = nullptr;
gui::CanvasGadget* SpectrumCanvas = nullptr;
gui::Panel* ControlStrip = nullptr;
gui::ImageButton* RecordButton = nullptr;
gui::ImageButton* PaneToggleButton = nullptr;
gui::ImageButton* PreviousButton = nullptr;
gui::ImageButton* StopButton = nullptr;
gui::ImageButton* MuteButton = nullptr;
gui::ImageButton* NextButton = nullptr;
// Zero-initialised, so all PlayerPaneCount entries start null.
gui::Panel* PlayerPanes[PlayerPaneCount] = {};
gui::ListBox* ServerListBox = nullptr;
gui::ListBox* SongHistoryBox = nullptr;
gui::ListBox* RecordLogBox = nullptr;
gui::Panel* ConnectDot1 = nullptr;
gui::Panel* ConnectDot2 = nullptr;
gui::Panel* ConnectDot3 = nullptr;
gui::Panel* ConnectDot4 = nullptr;
gui::Panel* MeterPanel = nullptr;
gui::Panel* MeterLeft = nullptr;
gui::Panel* MeterRight = nullptr;
gui::Panel* VolumeTrack = nullptr;
gui::Panel* VolumeKnob = nullptr;
gui::ImageButton* PlayerBackButton = nullptr;
gui::ImageButton* ConnectCancelButton = nullptr;
