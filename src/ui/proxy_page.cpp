/*
 * Defines the proxy login page's gadget pointers, each starting null, for the declarations in
 * proxy_page.h.
 */
#include "ui/proxy_page.h"

gui::Panel* ProxyHeader = nullptr;
gui::Label* ProxyTitleLabel = nullptr;
gui::TextField* ProxyUserField = nullptr;
gui::Panel* ProxyUserClearIcon = nullptr;
gui::TextField* ProxyPasswordField = nullptr;
gui::CheckBox* ProxyShowPasswordCheckBox = nullptr;
gui::CheckBox* ProxySavePasswordCheckBox = nullptr;
gui::Panel* ProxyPasswordClearIcon = nullptr;
gui::TextField* ProxyServerField = nullptr;
gui::Panel* ProxyServerClearIcon = nullptr;
gui::Label* ProxyHintLabel = nullptr;
gui::ImageButton* ProxyLoginButton = nullptr;
gui::ImageButton* ProxyBackButton = nullptr;
