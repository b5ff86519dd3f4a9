#include "audio/now_playing_stream.h"

#include "audio/playback.h"
#include "platform/sound/sound.h"

#include <algorithm>

namespace {

constexpr char32_t LastBmpCodePoint = 0xFFFF;
constexpr char16_t ReplacementCharacter = 0xFFFD;

// The station's stream, StreamSound of the playback state.
class StationStream final : public NowPlayingStream {
public:
    bool HasChannel() const override { return HaveStreamChannel(); }
    bool Exists() const override { return HaveStreamSound(); }

    std::optional<std::string> Tag(std::string_view name) const override
    {
        std::string data;
        if (sound::GetSoundTag(StreamSound, name, data) != sound::Ok)
            return std::nullopt;
        return data;
    }

    bool BufferState(unsigned int& percent, bool& starving) const override
    {
        sound::OpenState state = sound::OpenReady;
        unsigned int p = 0;
        bool s = false;
        if (sound::GetOpenState(StreamSound, state, p, s) != sound::Ok)
            return false;
        percent = p;
        starving = s;
        return true;
    }
};

std::unique_ptr<NowPlayingStream> replacement;

// Length of a UTF-8 sequence from its lead byte and the smallest code point it may
// carry (shorter forms are overlong); 0 for a byte that cannot lead.
struct Lead {
    int length;
    char32_t bits;
    char32_t minimum;
};

Lead LeadOf(unsigned char b)
{
    if (b < 0x80)
        return {1, b, 0};
    if ((b & 0xE0) == 0xC0)
        return {2, char32_t(b & 0x1F), 0x80};
    if ((b & 0xF0) == 0xE0)
        return {3, char32_t(b & 0x0F), 0x800};
    if ((b & 0xF8) == 0xF0)
        return {4, char32_t(b & 0x07), 0x10000};
    return {0, 0, 0};
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Control characters (C0, DEL, C1) and the line and paragraph separators would break
// a label or a list row into lines and reach the clipboard: each shows as a blank.
char16_t Shown(char32_t code)
{
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    return control || code == 0x2028 || code == 0x2029 ? u' ' : char16_t(code);
}

}  // namespace

void SetNowPlayingStream(std::unique_ptr<NowPlayingStream> stream)
{
    replacement = std::move(stream);
}

const NowPlayingStream& PlayingStream()
{
    static const StationStream station;
    if (replacement)
        return *replacement;
    return station;
}

QString DecodeTagText(std::string_view data)
{
    const std::size_t nul = data.find('\0');
    if (nul != std::string_view::npos)
        data = data.substr(0, nul);
    QString text;
    text.reserve(qsizetype(data.size()));
    std::size_t i = 0;
    while (i < data.size()) {
        const Lead lead = LeadOf(static_cast<unsigned char>(data[i]));
        std::size_t n = 1;
        char32_t code = lead.bits;
        bool valid = lead.length > 0;
        for (; valid && n < std::size_t(lead.length); ++n) {
            if (i + n >= data.size() || !IsContinuation(static_cast<unsigned char>(data[i + n]))) {
                valid = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(data[i + n]) & 0x3F);
        }
        if (valid && (code < lead.minimum || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (valid && code > LastBmpCodePoint)
            return QString();  // the 16-bit text has no room for it: the tag counts as empty
        text.append(QChar(valid ? Shown(code) : ReplacementCharacter));
        i += valid ? std::size_t(lead.length) : std::max<std::size_t>(n, 1);
    }
    return text;
}

std::optional<QString> ReadSongTag(std::string_view name)
{
    const std::optional<std::string> data = PlayingStream().Tag(name);
    if (!data)
        return std::nullopt;
    return DecodeTagText(*data);
}
