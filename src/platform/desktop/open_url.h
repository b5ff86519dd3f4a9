#pragma once
// Hands a link to the desktop's default handler (QDesktopServices), never to a shell.
#include <QString>

namespace desktop {

// False when the text is not a valid URL or no handler took it.
bool OpenUrl(const QString& url);

}  // namespace desktop
