#pragma once
// The fixed text or tooltip of each gadget that has one, in one table from the gadget to
// an element of a language table: the window build puts it on as it makes the gadget,
// and ApplyLanguage again in the language chosen. Texts that follow run-time state (the
// list mode button, the pane toggle, the status line) are not in it.
#include <QString>

// The text of the gadget whose handle is at `handle` (&StopButton), or an empty text
// for a gadget without a row.
QString GadgetText(const void* handle);

// Puts every row's text or tooltip on its gadget; gadgets not built are skipped.
void ApplyGadgetTexts();
