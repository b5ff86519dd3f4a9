// The playback state of the run, and the small helpers around it.
#include "audio/playback.h"

#include "audio/audio_system.h"
#include "audio/stream_state.h"
#include "library/station_list.h"
#include "platform/gui/image_button.h"
#include "platform/gui/panel.h"

sound::SoundHandle StreamSound;
sound::ChannelHandle StreamChannel;
int StreamPlaying = 0;
int ConnectInProgress = 0;
int PlaybackMuted = 0;

int CurrentGenre = 0;
QString CurrentGenreText;
QString CurrentStationHomepage;
QString CurrentStationHost;
int CurrentStationUrlCount = 0;
QString CurrentStreamUrl;
QString CurrentBitrateText;
QString LastStreamTag;
int VolumeKnobDragging = 0;
int VolumeKnobGrabX = 0;

namespace {

// Whether StreamSound stands for a stream (also one released since).
bool streamSoundExists = false;

constexpr unsigned int SmallStreamBuffer = 16384;
constexpr unsigned int MediumStreamBuffer = 32768;
constexpr unsigned int LargeStreamBuffer = 65536;

}  // namespace

// Set after each open attempt: true when the open gave a sound, false otherwise; a release does
// not clear it.
void SetStreamSoundExists(bool exists)
{
    streamSoundExists = exists;
}

bool HaveStreamSound()
{
    return streamSoundExists;
}

bool HaveStreamChannel()
{
    // A channel counts as present while its handle is non-empty; resetting it to a default handle
    // is how release and drop end it.
    return !StreamChannel.IsEmpty();
}

void DropStreamAndChannel()
{
    StreamChannel = sound::ChannelHandle{};
}

void ReleaseStreamSound()
{
    // The layer ignores a handle released before, so this is safe to repeat.
    sound::ReleaseSound(StreamSound);
    // The existence flag is left alone, so afterwards HaveStreamSound is still true while
    // HaveStreamChannel is false.
    StreamChannel = sound::ChannelHandle{};
}

QString PickStationFile(const QString& file)
{
    // An empty file with no selected row leaves CurrentStationFile empty, which PlayStation treats
    // as no station to play.
    if (file.isEmpty() && HasSelectedStationRow())
        CurrentStationFile = SelectedStationRowFile();
    else
        CurrentStationFile = file;
    return CurrentStationFile;
}

unsigned int StreamBufferBytes(int choice)
{
    switch (choice) {
    case 1:
        return MediumStreamBuffer;
    case 2:
        return LargeStreamBuffer;
    default:
        return SmallStreamBuffer;
    }
}

void ApplyStreamBufferSize(int choice)
{
    // A failure here is not reported: the stream opens with the layer's default.
    sound::SetStreamBufferSize(AudioSystem, StreamBufferBytes(choice));
}

QString GetOpenStateText(int state)
{
    switch (state) {
    case sound::OpenLoading:
        return QStringLiteral(" - Loading!");
    case sound::OpenError:
        return QStringLiteral(" - Error!");
    case sound::OpenBuffering:
        return QStringLiteral(" - Buffering!");
    case sound::OpenSeeking:
        return QStringLiteral(" - Seeking!");
    case sound::OpenSetPosition:
        return QStringLiteral(" - Set Position!");
    case sound::OpenMax:
        return QStringLiteral(" - Max!");
    // A state without a case, such as the ready one, gives no suffix, so only the URL number
    // shows.
    default:
        return QString();
    }
}

// The flags argument is unused; a gadget that is neither a panel nor an image button is left as it
// was.
int ApplyGadgetPixmap(gui::Gadget* gadget, const QImage& pixmap, int)
{
    if (auto* panel = dynamic_cast<gui::Panel*>(gadget))
        panel->SetPicture(pixmap, gui::PictureMode::TopLeft);
    else if (auto* button = dynamic_cast<gui::ImageButton*>(gadget))
        button->SetPicture(pixmap);
    return 0;
}
