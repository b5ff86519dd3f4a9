/*
 * ChooseDriver always succeeds; no renderer is selected or probed here.
 */
#include "platform/draw/driver.h"

namespace draw {

bool ChooseDriver()
{
    return true;
}

}  // namespace draw
