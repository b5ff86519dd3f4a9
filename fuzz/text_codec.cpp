// Whole-file text, line splitting, leading numbers and vlm.ini's text encoding: what
// one save writes (a file begins with its "Build" line), the next load takes whole.
#include "fuzz_support.h"

#include "platform/io/text_codec.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"
#include "settings/settings_file_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = io::DecodeText(bytes);
    io::EncodeLatin1(text);
    for (const QByteArray& line : io::SplitLines(bytes))
        io::ReadLeadingInt(QString::fromLatin1(line));
    const QString loaded = DecodeSettingsText(EncodeSettingsText(QStringLiteral("B") + DecodeSettingsText(bytes)));
    if (DecodeSettingsText(EncodeSettingsText(loaded)) != loaded)
        std::abort();
    return 0;
}
