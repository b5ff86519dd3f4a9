#pragma once
// The proxy settings check and the proxy login page (page 8).
//
// The proxy text "user:password@host:port" goes to the sound system only; the password
// never reaches vlm.ini in clear, a log or a URI (the sound layer hands it to the HTTP
// source as a property).
#include <QString>

namespace gui {
struct Event;
class TextField;
}  // namespace gui

// 1 once the proxy text was handed to AudioSystem, at start-up or by the login button.
extern int ProxyApplied;

// 1 when the three texts are non-empty and none is its placeholder; sets the hint line
// (O23 when they are not usable) when the page exists.
int CheckProxySettings(const QString& user, const QString& password, const QString& server);
// user + ":" + password + "@" + server.
QString ProxyText(const QString& user, const QString& password, const QString& server);
// The character a field shows for each typed one: the first of text, or none (plain)
// when text is empty. Nothing without a field.
void SetPasswordChar(gui::TextField* field, const QString& text);

// ProxyBackButton, ProxyShowPasswordCheckBox, ProxySavePasswordCheckBox, ProxyLoginButton,
// the proxy fields and their clear icons.
void HandleProxyLoginEvent(const gui::Event& event);
// Start-up with a proxy user and server but no password: clears a placeholder
// password and the field, focuses the password field and shows the proxy page.
void ShowProxyPrompt();
