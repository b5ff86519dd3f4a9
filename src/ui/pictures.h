#pragma once
// The built-in pictures by name, and the picture strips that the skin replaces
// (ApplySkin) and every part reads when it switches a button's, row's, dot's or
// meter's cell. Until a skin is applied they hold the built-in strips.
#include "platform/draw/strip.h"

#include <QImage>
#include <QString>

// The built-in picture "./data/" + name, decoded (once in a run: later calls share the
// first result); a null picture when there is none.
QImage LoadBuiltInImage(const QString& name);
// The same, cut into a strip.
draw::Strip LoadBuiltInStrip(const QString& name);
// A built-in picture with draw::LoadFlags (masked: (255, 0, 255) transparent).
QImage LoadBuiltInImage(const QString& name, int flags);
// A built-in picture cut into count cells of width x height, from cell 0.
draw::Strip LoadBuiltInCells(const QString& name, int width, int height, int count, int flags);

extern draw::Strip MuteStopStrip;        // "vlm_mute_stop.png": 0 mute, 1 unmute, 2 stop
extern draw::Strip RecordIconStrip;      // "vlm_hist_rec.png": 0, 1 pane arrows, 2 record, 3 recording
extern draw::Strip ListModeStrip;        // "vlm_fav_list.png": 0 favourites, 1 all stations
extern draw::Strip ConnectDotsStrip;     // "vlm_load_all.png": 0 off, 1 on
extern draw::Strip StationRowIconStrip;  // "vlm_favstation_listbox.png": rating, + 6 for a favourite
extern draw::Strip MeterLeftStrip;       // "vlm_spec_left.png": cell k lights k + 1 rows
extern draw::Strip MeterRightStrip;      // "vlm_spec_right.png"
extern draw::Strip SearchIconStrip;      // "vlm_searchicon_strip.png": the 18 search engines
extern QImage SearchPixmap;              // "vlm_search.png"
