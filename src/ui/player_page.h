/*
 * Declares the player page's gadget pointers, defined in player_page.cpp and starting null. It
 * also fixes the numbering of the three lower panes that PlayerPanes is indexed by. The meters
 * MeterLeft and MeterRight show cells of MeterLeftStrip and MeterRightStrip.
 */
#pragma once
// The player page's gadgets (pages 1 and 7).
#include "platform/gui/canvas_gadget.h"
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"

extern gui::Label* TitleLabel;
extern gui::Label* StatusLabel;
extern gui::CanvasGadget* SpectrumCanvas;
extern gui::Panel* ControlStrip;
extern gui::ImageButton* RecordButton;
extern gui::ImageButton* PaneToggleButton;
extern gui::ImageButton* PreviousButton;
extern gui::ImageButton* StopButton;
extern gui::ImageButton* MuteButton;
extern gui::ImageButton* NextButton;

// The three lower panes: 0 server list, 1 song history, 2 recording log.
inline constexpr int PlayerPaneCount = 3;
// Each index is below PlayerPaneCount; adding a pane means raising the count as well.
inline constexpr int ServerListPane = 0;
inline constexpr int SongHistoryPane = 1;
inline constexpr int RecordLogPane = 2;
extern gui::Panel* PlayerPanes[PlayerPaneCount];
extern gui::ListBox* ServerListBox;
extern gui::ListBox* SongHistoryBox;
extern gui::ListBox* RecordLogBox;

extern gui::Panel* ConnectDot1;
extern gui::Panel* ConnectDot2;
extern gui::Panel* ConnectDot3;
extern gui::Panel* ConnectDot4;
extern gui::Panel* MeterPanel;
// UpdateLevelMeters sets a strip cell on each meter, and does nothing while a pointer is null.
extern gui::Panel* MeterLeft;
extern gui::Panel* MeterRight;
extern gui::Panel* VolumeTrack;
extern gui::Panel* VolumeKnob;
extern gui::ImageButton* PlayerBackButton;
extern gui::ImageButton* ConnectCancelButton;
