#pragma once
// The options page's gadgets.
namespace gui {
struct Event;
}

// OptionsScrollPanel, the option combos and check boxes, the recordings and proxy icons.
void HandleOptionsEvent(const gui::Event& event);
