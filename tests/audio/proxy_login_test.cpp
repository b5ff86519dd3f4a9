// The proxy settings check and the proxy login page's events.
#include "audio/proxy_login.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "player_fixture.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "support/fake_secret_store.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/proxy_page.h"

#include "shell/page_switch.h"
#include "ui/station_list_page.h"

#include <QApplication>
#include <QWidget>

namespace {

using playertest::PlayerTest;

// Hands the event straight to HandleProxyLoginEvent without the queue; data carries the mouse
// button or the checkbox state in these tests.
void Send(gui::EventKind kind, const void* source, int data = 0)
{
    gui::Event e;
    e.kind = kind;
    e.source = source;
    e.data = data;
    HandleProxyLoginEvent(e);
}

// Setting the text alone does not change any setting; the following GadgetAction makes the handler
// read the field.
void Type(gui::TextField* field, const QString& text)
{
    field->SetText(text);
    Send(gui::EventKind::GadgetAction, field);
}

// The lower-case "user" and "password" rows fail while "User" and "Password" pass, so the
// placeholder comparison is case-sensitive. An empty value or the server placeholder also makes
// the settings unusable.
TEST(ProxyCheck, UsableOnlyWithThreeRealValues)
{
    const struct {
        QString user, password, server;
        int usable;
    } cases[] = {
        {"alice", "s3cret", "proxy.local:3128", 1},
        {"user", "s3cret", "proxy.local:3128", 0},
        {"alice", "password", "proxy.local:3128", 0},
        {"alice", "s3cret", ProxyServerPlaceholder, 0},
        {"", "s3cret", "proxy.local:3128", 0},
        {"alice", "", "proxy.local:3128", 0},
        {"alice", "s3cret", "", 0},
        {"User", "Password", "proxy.local:3128", 1},  // the placeholders compare with case
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckProxySettings(c.user, c.password, c.server), c.usable)
            << c.user.toStdString() << " " << c.password.toStdString() << " " << c.server.toStdString();
    // No escaping: a ':' and '@' inside the password appear verbatim in the joined text.
    EXPECT_EQ(ProxyText("alice", "s3:cr@t", "h:1"), "alice:s3:cr@t@h:1");
}

TEST_F(PlayerTest, ProxyPageFollowsEveryEditWithItsHintAndLoginButton)
{
    SettingsProxyUser = ProxyUserPlaceholder;
    SettingsProxyPassword = ProxyPasswordPlaceholder;
    SettingsProxyServer = ProxyServerPlaceholder;
    ShowPage(PageProxy);

    // While the user is still "user", the hint asks for details and the login button stays hidden.
    Type(ProxyUserField, "user");
    EXPECT_EQ(ProxyHintLabel->Text(), "Please Enter Login Details.");
    EXPECT_TRUE(ProxyLoginButton->IsHidden());

    Type(ProxyUserField, "alice");
    Type(ProxyPasswordField, "s3cret");
    // Leading tab and spaces and trailing spaces are trimmed before the text is stored.
    Type(ProxyServerField, "\t proxy.local:3128  ");
    EXPECT_EQ(SettingsProxyUser, "alice");
    EXPECT_EQ(SettingsProxyPassword, "s3cret");
    EXPECT_EQ(SettingsProxyServer, "proxy.local:3128");
    EXPECT_EQ(ProxyServerField->Text(), "proxy.local:3128") << "the trimmed text goes back into the field";
    EXPECT_EQ(ProxyHintLabel->Text(), "");
    EXPECT_FALSE(ProxyLoginButton->IsHidden());

    // A clear icon acts on the left button's release only.
    Send(gui::EventKind::MouseUp, ProxyPasswordClearIcon, 2);
    EXPECT_EQ(SettingsProxyPassword, "s3cret");
    Send(gui::EventKind::MouseDown, ProxyPasswordClearIcon, 1);
    EXPECT_EQ(SettingsProxyPassword, "s3cret");
    // The left-button release clears both the setting and the field, and the empty password hides
    // the login button again.
    Send(gui::EventKind::MouseUp, ProxyPasswordClearIcon, 1);
    EXPECT_EQ(SettingsProxyPassword, "");
    EXPECT_EQ(ProxyPasswordField->Text(), "");
    EXPECT_TRUE(ProxyLoginButton->IsHidden());

    Type(ProxyPasswordField, "again");
    // The checkbox is set before the event so its state and the event data agree.
    ProxyShowPasswordCheckBox->SetChecked(true);
    Send(gui::EventKind::GadgetAction, ProxyShowPasswordCheckBox, 1);
    EXPECT_FALSE(ProxyPasswordField->IsPassword()) << "checked shows the typed characters";
    EXPECT_EQ(ProxyPasswordField->Text(), "again");
    ProxyShowPasswordCheckBox->SetChecked(false);
    Send(gui::EventKind::GadgetAction, ProxyShowPasswordCheckBox, 0);
    EXPECT_TRUE(ProxyPasswordField->IsPassword());

    testsupport::FakeSecretStore store;
    // The store is installed only around the tick; it is removed before the result is checked.
    SetProxyPasswordStore(&store);
    ProxySavePasswordCheckBox->SetChecked(true);
    Send(gui::EventKind::GadgetAction, ProxySavePasswordCheckBox, 1);
    SetProxyPasswordStore(nullptr);
    EXPECT_EQ(SettingsSaveProxyPassword, 1);
    ProxySavePasswordCheckBox->SetChecked(false);
    Send(gui::EventKind::GadgetAction, ProxySavePasswordCheckBox, 0);
    EXPECT_EQ(SettingsSaveProxyPassword, 0);

    // Back leaves the proxy page and shows the station list.
    Send(gui::EventKind::GadgetAction, ProxyBackButton);
    EXPECT_FALSE(StationListPage->IsHidden());
    EXPECT_TRUE(ProxyPage->IsHidden());
}

// The password stays out of vlm.ini: without a secret store that answers, ticking
// "Save Password" says that it is kept for this run only.
TEST_F(PlayerTest, TickingSavePasswordTellsWhenNoStoreCanKeepIt)
{
    testsupport::FakeSecretStore store;
    SetProxyPasswordStore(&store);
    // Auto-answer keeps message requesters from blocking. MessageInfo(noBox) then primes
    // LastRequesterText with a marker, so an unchanged marker shows that no new message appeared.
    gui::SetRequesterAutoAnswer(true);
    const QString noBox = QStringLiteral("(no box since)");
    // An available store gives no message; an unavailable one shows the run-only text.
    for (bool answers : {true, false}) {
        store.available = answers;
        gui::MessageInfo(noBox);
        ProxySavePasswordCheckBox->SetChecked(true);
        Send(gui::EventKind::GadgetAction, ProxySavePasswordCheckBox, 1);
        EXPECT_EQ(SettingsSaveProxyPassword, 1);
        EXPECT_EQ(gui::LastRequesterText(), answers ? noBox : ProxyPasswordRunOnlyText.toString());
        // Unticking has nothing to tell.
        gui::MessageInfo(noBox);
        ProxySavePasswordCheckBox->SetChecked(false);
        Send(gui::EventKind::GadgetAction, ProxySavePasswordCheckBox, 0);
        EXPECT_EQ(gui::LastRequesterText(), noBox);
    }
    // Both settings outlive the test, so they are put back.
    gui::SetRequesterAutoAnswer(false);
    SetProxyPasswordStore(nullptr);
}

TEST_F(PlayerTest, StartUpPromptClearsAPlaceholderPasswordAndFocusesItsField)
{
    SettingsProxyUser = "alice";
    SettingsProxyServer = "proxy.local:3128";
    SettingsProxyPassword = ProxyPasswordPlaceholder;
    ProxyPasswordField->SetText(ProxyPasswordPlaceholder);
    // The window is activated so the field can take keyboard focus.
    MainWindow->Widget()->activateWindow();
    ShowProxyPrompt();
    // Lets the queued focus change take effect before focusWidget is checked.
    QApplication::processEvents();
    EXPECT_EQ(SettingsProxyPassword, "");
    EXPECT_EQ(ProxyPasswordField->Text(), "");
    EXPECT_FALSE(ProxyPage->IsHidden());
    EXPECT_EQ(QApplication::focusWidget(), ProxyPasswordField->Widget());
}

}  // namespace
