#include "platform/draw/driver.h"

#include "platform/io/picture.h"

namespace draw {
namespace {
bool chosen = false;
}

bool ChooseDriver()
{
    chosen = true;
    io::SetMagentaMaskForLoads(true);
    return chosen;
}

bool DriverChosen()
{
    return chosen;
}

}  // namespace draw
