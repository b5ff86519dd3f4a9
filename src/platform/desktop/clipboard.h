#pragma once
// The desktop's clipboard, as Unicode text.
#include <QString>

namespace desktop {

// False when there is no clipboard (no GUI application).
bool CopyToClipboard(const QString& text);
QString ClipboardText();

}  // namespace desktop
