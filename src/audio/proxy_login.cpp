#include "audio/proxy_login.h"

// Placeholder until the proxy login lands.
int ProxyApplied = 0;
int CheckProxySettings(const QString&, const QString&, const QString&) { return 0; }
void HandleProxyLoginEvent(const gui::Event&) {}
void ShowProxyPrompt() {}
