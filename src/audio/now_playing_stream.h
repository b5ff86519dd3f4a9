#pragma once
// What the once-a-second update reads from the playing stream: its song tags and its
// buffer. By default the station's stream; tests hand in a stream of their own.
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NowPlayingStream {
public:
    virtual ~NowPlayingStream() = default;

    // Whether a channel plays the stream.
    virtual bool HasChannel() const = 0;
    // Whether there is a stream to ask (a released one still counts).
    virtual bool Exists() const = 0;
    // The tag's data as the stream holds it (UTF-8 bytes), or nothing when it has none.
    virtual std::optional<std::string> Tag(std::string_view name) const = 0;
    // The percentage of the network buffer that is filled and whether the stream
    // starves; false (and both left alone) when the query fails.
    virtual bool BufferState(unsigned int& percent, bool& starving) const = 0;
};

// The stream the update reads; nullptr returns to the station's stream.
void SetNowPlayingStream(std::unique_ptr<NowPlayingStream> stream);
const NowPlayingStream& PlayingStream();

// A tag's text: the bytes up to the first NUL decoded as UTF-8. A character above
// U+FFFF makes the whole text empty; bytes that are not UTF-8 become U+FFFD; control
// characters and the line and paragraph separators become blanks, so a title stays
// one line wherever it is shown or copied.
QString DecodeTagText(std::string_view data);

// The tag of that name of the playing stream as text; nothing when it has none.
std::optional<QString> ReadSongTag(std::string_view name);
