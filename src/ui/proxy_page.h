/*
 * Declares the proxy login page's gadget pointers. The user, password and server fields each have
 * a clear icon beside them, and the page also holds two password check boxes, a hint and login and
 * back buttons.
 */
#pragma once
// The proxy login page's gadgets.
#include "platform/gui/check_box.h"
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/text_field.h"

extern gui::Panel* ProxyHeader;
extern gui::Label* ProxyTitleLabel;
extern gui::TextField* ProxyUserField;
extern gui::Panel* ProxyUserClearIcon;
extern gui::TextField* ProxyPasswordField;
extern gui::CheckBox* ProxyShowPasswordCheckBox;
extern gui::CheckBox* ProxySavePasswordCheckBox;
extern gui::Panel* ProxyPasswordClearIcon;
extern gui::TextField* ProxyServerField;
extern gui::Panel* ProxyServerClearIcon;
extern gui::Label* ProxyHintLabel;
extern gui::ImageButton* ProxyLoginButton;
extern gui::ImageButton* ProxyBackButton;
