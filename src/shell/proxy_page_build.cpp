// The proxy login page: three fields with a clear icon each, the two password check
// boxes and the hint line.
#include "shell/window_build.h"

#include "platform/gui/check_box.h"
#include "platform/gui/label.h"
#include "platform/gui/text_field.h"
#include "settings/gadget_texts.h"
#include "settings/settings.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/proxy_page.h"

namespace {

// The lock set passed to Locked for every gadget this file builds, so all of them on the proxy
// page are locked alike.
constexpr Locks LeftTop{1, 0, 1, 0};

// Builds a text field on ProxyPage, which must already exist, and fills it with the stored text
// and its tip; password goes to the field's constructor and is true only for the password field.
gui::TextField* ProxyField(const QString& name, const QRect& rect, const QString& text, const QString& tip,
                           bool password = false)
{
    auto* field = Locked(new gui::TextField(ProxyPage, name, rect, password), LeftTop);
    field->SetText(text);
    field->SetTooltip(tip);
    return field;
}

// Makes the 16 x 16 clear icon at x 232, right of the field at the same y; handle is only the
// address of the global the caller assigns the result to, used here to look up that gadget's text.
gui::Panel* ClearIcon(gui::Panel** handle, const QString& name, int y)
{
    gui::Panel* icon = MakeIcon(ProxyPage, name, QRect(232, y, 16, 16), LeftTop, GadgetText(handle));
    icon->SetPicture(LoadBuiltInImage("vlm_txtdel.png"), gui::PictureMode::Fit);
    return icon;
}

}  // namespace

void BuildProxyPage()
{
    // The page is made first, because ProxyField and ClearIcon place their gadgets on ProxyPage.
    ProxyPage = MakePage("ProxyPage", false);
    ProxyPage->Show(false);
    ProxyHeader = MakeHeader(ProxyPage, "ProxyHeader", 22);
    ProxyTitleLabel
        = Locked(new gui::Label(ProxyHeader, "ProxyTitleLabel", QRect(2, 3, 192, 16), gui::Align::Left, true), LeftTop);
    ProxyTitleLabel->SetText(GadgetText(&ProxyTitleLabel));

    ProxyUserField
        = ProxyField("ProxyUserField", QRect(3, 25, 223, 22), SettingsProxyUser, GadgetText(&ProxyUserField));
    ProxyUserClearIcon = ClearIcon(&ProxyUserClearIcon, "ProxyUserClearIcon", 25);
    // The password field is 32 pixels narrower than the other two (191 against 223) so the two
    // 16-pixel check boxes fit at x 197 and 213, ending at 229, before the clear icon at 232.
    ProxyPasswordField = ProxyField("ProxyPasswordField", QRect(3, 49, 191, 22), SettingsProxyPassword,
                                    GadgetText(&ProxyPasswordField), true);
    ProxyShowPasswordCheckBox
        = Locked(new gui::CheckBox(ProxyPage, "ProxyShowPasswordCheckBox", QRect(197, 48, 16, 16)), LeftTop);
    ProxyShowPasswordCheckBox->SetTooltip(GadgetText(&ProxyShowPasswordCheckBox));
    ProxySavePasswordCheckBox
        = Locked(new gui::CheckBox(ProxyPage, "ProxySavePasswordCheckBox", QRect(213, 48, 16, 16)), LeftTop);
    ProxySavePasswordCheckBox->SetTooltip(GadgetText(&ProxySavePasswordCheckBox));
    // Only a stored 1 checks the box; any other value leaves it unchecked.
    ProxySavePasswordCheckBox->SetChecked(SettingsSaveProxyPassword == 1);
    ProxyPasswordClearIcon = ClearIcon(&ProxyPasswordClearIcon, "ProxyPasswordClearIcon", 49);
    ProxyServerField
        = ProxyField("ProxyServerField", QRect(3, 76, 223, 22), SettingsProxyServer, GadgetText(&ProxyServerField));
    ProxyServerClearIcon = ClearIcon(&ProxyServerClearIcon, "ProxyServerClearIcon", 76);
    ProxyHintLabel = Locked(new gui::Label(ProxyPage, "ProxyHintLabel", QRect(3, 102, 253, 22)), LeftTop);
}
