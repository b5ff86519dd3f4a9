#pragma once
// The proxy settings check and the proxy login page.
#include <QString>
namespace gui { struct Event; }

extern int ProxyApplied;
int CheckProxySettings(const QString& user, const QString& password, const QString& server);
// ProxyBackButton, ProxyShowPasswordCheckBox, ProxySavePasswordCheckBox, ProxyLoginButton,
// the proxy fields and their clear icons.
void HandleProxyLoginEvent(const gui::Event& event);
// Start-up with a proxy user and server but no password: clears a placeholder
// password, focuses the password field and shows the proxy page.
void ShowProxyPrompt();
