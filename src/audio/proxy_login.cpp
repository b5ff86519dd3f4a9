/*
 * Runs the proxy login page. Each edit or clear of the user, password or server field is stored in
 * its setting and re-runs the usability check, which shows or hides the login button and sets the
 * hint line. The login button hands user:password@server to the audio system, sets ProxyApplied
 * and returns to the station list.
 */
#include "audio/proxy_login.h"

#include "audio/audio_system.h"
#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_text.h"
#include "ui/pages.h"
#include "ui/proxy_page.h"

int ProxyApplied = 0;

namespace {

constexpr int ProxyHintText = 23;  // O23, "Please Enter Login Details."
constexpr int LeftButton = 1;
const QString HiddenPasswordChar = QStringLiteral("\u25CF");

// The login button shows only while the settings make a usable proxy.
void ApplyLoginRule()
{
    // CheckProxySettings also rewrites the hint line, so every field change or clear refreshes it
    // along with the button.
    const bool usable = CheckProxySettings(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer) == 1;
    if (ProxyLoginButton)
        ProxyLoginButton->Show(usable);
}

// The setting takes the field's text, and the field shows the setting again (only when
// they differ, so that the typing position stays where it is).
void TakeFieldText(gui::TextField* field, QString& setting, const QString& text)
{
    setting = text;
    if (field->Text() != setting)
        field->SetText(setting);
    ApplyLoginRule();
}

void ClearField(gui::TextField* field, QString& setting)
{
    setting.clear();
    field->SetText(setting);
    ApplyLoginRule();
}

void ApplyProxyFromLogin()
{
    // When AudioSystem is empty nothing is handed over: the page stays open and ProxyApplied keeps
    // its value.
    if (AudioSystem.IsEmpty())
        return;
    SetAudioSystemProxy(ProxyText(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer));
    ProxyApplied = 1;
    ProxyLoginButton->Show(false);
    Shell().showPage(PageStationList);
}

void ShowOrHidePassword()
{
    // Ticked gives an empty character, so the text is plain; unticked hides it. The stored
    // password is then written back into the field.
    SetPasswordChar(ProxyPasswordField, ProxyShowPasswordCheckBox->IsChecked() ? QString() : HiddenPasswordChar);
    ProxyPasswordField->SetText(SettingsProxyPassword);
}

// Kept out of vlm.ini, the password lasts past this run only in a secret store: the
// user learns at once when none answers.
void TakeSavePasswordTick()
{
    // The tick is stored as 1 or 0; only ticking calls TellWhenTheProxyPasswordCannotBeKept, and
    // unticking just stores 0.
    SettingsSaveProxyPassword = ProxySavePasswordCheckBox->IsChecked() ? 1 : 0;
    if (SettingsSaveProxyPassword == 1)
        TellWhenTheProxyPasswordCannotBeKept();
}

}  // namespace

int CheckProxySettings(const QString& user, const QString& password, const QString& server)
{
    // All six conditions must hold: for example, user and server filled but the password still its
    // placeholder gives 0 and sets text 23 of OptionTexts as the hint.
    const bool usable = !user.isEmpty() && !password.isEmpty() && !server.isEmpty() && user != ProxyUserPlaceholder
        && password != ProxyPasswordPlaceholder && server != ProxyServerPlaceholder;
    if (ProxyHintLabel)
        ProxyHintLabel->SetText(usable ? QString() : Txt(OptionTexts, ProxyHintText));
    return usable ? 1 : 0;
}

QString ProxyText(const QString& user, const QString& password, const QString& server)
{
    return user + ":" + password + "@" + server;
}

void SetPasswordChar(gui::TextField* field, const QString& text)
{
    if (!field)
        return;
    // The toolkit's password look shows "●" for each character, the one character used here.
    field->SetPassword(!text.isEmpty());
    field->Redraw();
}

void HandleProxyLoginEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    const void* s = e.source;
    // Field sources are matched whatever the event kind, and clear icons only on a left-button
    // release. Any other event that is not a GadgetAction returns before the check boxes and
    // buttons are tested.
    if (s == ProxyUserField)
        TakeFieldText(ProxyUserField, SettingsProxyUser, ProxyUserField->Text());
    else if (s == ProxyPasswordField)
        TakeFieldText(ProxyPasswordField, SettingsProxyPassword, ProxyPasswordField->Text());
    else if (s == ProxyServerField)
        TakeFieldText(ProxyServerField, SettingsProxyServer, TrimLowCodes(ProxyServerField->Text()).toString());
    else if (e.kind == K::MouseUp && e.data == LeftButton && s == ProxyUserClearIcon)
        ClearField(ProxyUserField, SettingsProxyUser);
    else if (e.kind == K::MouseUp && e.data == LeftButton && s == ProxyPasswordClearIcon)
        ClearField(ProxyPasswordField, SettingsProxyPassword);
    else if (e.kind == K::MouseUp && e.data == LeftButton && s == ProxyServerClearIcon)
        ClearField(ProxyServerField, SettingsProxyServer);
    else if (e.kind != K::GadgetAction)
        return;
    else if (s == ProxyShowPasswordCheckBox)
        ShowOrHidePassword();
    else if (s == ProxySavePasswordCheckBox)
        TakeSavePasswordTick();
    else if (s == ProxyLoginButton)
        ApplyProxyFromLogin();
    else if (s == ProxyBackButton)
        Shell().showPage(PageStationList);
}

void ShowProxyPrompt()
{
    // The setting and the field are checked separately, since either can hold the placeholder on
    // its own.
    if (SettingsProxyPassword == ProxyPasswordPlaceholder)
        SettingsProxyPassword.clear();
    if (ProxyPasswordField) {
        if (ProxyPasswordField->Text() == ProxyPasswordPlaceholder)
            ProxyPasswordField->SetText(QString());
        ProxyPasswordField->SetFocus();
    }
    Shell().showPage(PageProxy);
}
