#include "platform/draw/driver.h"

namespace draw {
namespace {
bool chosen = false;
}

bool ChooseDriver()
{
    chosen = true;
    return chosen;
}

bool DriverChosen()
{
    return chosen;
}

}  // namespace draw
