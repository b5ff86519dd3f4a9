#pragma once
// Which handler each gadget's events go to.
#include <QString>
namespace gui {
struct Event;
}

using GadgetHandler = void (*)(const gui::Event&);
// The handler for the gadget of that name, or nullptr.
GadgetHandler HandlerForGadget(const QString& gadgetName);
