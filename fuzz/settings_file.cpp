// vlm.ini as the program reads it at start-up, then written and read back: the second
// write must equal the first (what one save writes, the next load takes whole).
#include "fuzz_support.h"

#include "platform/gui/requesters.h"
#include "settings/settings.h"

#include <QFile>

#include <cstdlib>

namespace {

QByteArray SaveAndRead()
{
    SaveSettings();
    QFile file(QStringLiteral("vlm.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // No window here: a box a save shows (a password kept for this run only, a file that
    // cannot be written) is answered at once, its text on standard error.
    gui::SetRequesterAutoAnswer(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchFolder();
    if (!fuzz::WriteFile(QStringLiteral("vlm.ini"), fuzz::Bytes(data, size)))
        return 0;
    LoadSettings();
    const QByteArray first = SaveAndRead();
    LoadSettings();
    if (SaveAndRead() != first)
        std::abort();
    return 0;
}
