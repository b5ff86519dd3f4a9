#include "platform/gui/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <future>

namespace gui {

void StartFontConfigurationInBackground()
{
    // Kept until exit, whose destructor waits for the thread: the run never ends
    // while fontconfig is half loaded.
    static std::future<void> loading = std::async(std::launch::async, [] { FcInit(); });
}

}  // namespace gui
