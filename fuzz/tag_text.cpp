// A stream's tag bytes as the now-playing update takes them: decoded, trimmed, and
// never holding a character that would break a line.
#include "fuzz_support.h"

#include "audio/now_playing_stream.h"
#include "settings/settings_text.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeTagText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            std::abort();
    TrimLowCodes(text);
    return 0;
}
