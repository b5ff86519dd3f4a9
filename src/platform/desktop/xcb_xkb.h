#pragma once
// xcb's keyboard-extension header, which names a struct member "explicit": C++ cannot
// read it as it stands.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
