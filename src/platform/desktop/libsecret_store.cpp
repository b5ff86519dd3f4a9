// libsecret's headers come first: GLib's D-Bus headers use the word "signals",
// which Qt's headers define as a macro.
#include "platform/desktop/libsecret_calls.h"

#include "platform/desktop/desktop_logging.h"
#include "platform/desktop/libsecret_store.h"

#include <QByteArray>
#include <memory>

namespace desktop {

const char* const LibsecretSchemaName = "org.velmora.Velmora.Setting";

namespace {

// After a cancel, how long the cancelled call may take to hand back its result.
constexpr int CancelGraceMs = 250;
constexpr const char* SettingAttribute = "setting";

const SecretSchema* Schema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = LibsecretSchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = SettingAttribute;
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

enum class CallKind { Store, Lookup, Remove };

// One asynchronous call. Shared by the waiting caller and the completion callback:
// a call given up at its deadline may still complete later, and must find its
// state alive then.
struct Call {
    CallKind kind;
    QByteArray name;
    QByteArray secret;
    GHashTable* attributes = nullptr;
    bool done = false;
    SecretResult result = SecretResult::Unavailable;
    QString found;

    Call(CallKind k, const QString& n, const QString& s)
        : kind(k)
        , name(n.toUtf8())
        , secret(s.toUtf8())
    {
        attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>(SettingAttribute), name.data());
    }
    ~Call()
    {
        g_hash_table_unref(attributes);
        secret.fill('\0');
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};
using CallPtr = std::shared_ptr<Call>;

void OnCallFinished(GObject*, GAsyncResult* asyncResult, gpointer data)
{
    std::unique_ptr<CallPtr> holder(static_cast<CallPtr*>(data));
    Call& call = **holder;
    const LibsecretCalls& secret = *Libsecret();  // open: the call was made through it
    GError* error = nullptr;
    switch (call.kind) {
    case CallKind::Store:
        call.result = secret.passwordStoreFinish(asyncResult, &error) ? SecretResult::Ok : SecretResult::Unavailable;
        break;
    case CallKind::Lookup:
        if (gchar* password = secret.passwordLookupFinish(asyncResult, &error)) {
            call.found = QString::fromUtf8(password);
            secret.passwordFree(password);
            call.result = SecretResult::Ok;
        } else {
            call.result = error ? SecretResult::Unavailable : SecretResult::NotFound;
        }
        break;
    case CallKind::Remove:
        if (secret.passwordClearFinish(asyncResult, &error))
            call.result = SecretResult::Ok;
        else
            call.result = error ? SecretResult::Unavailable : SecretResult::NotFound;
        break;
    }
    if (error)
        qCDebug(lcDesktop, "secret store: %s", error->message);
    g_clear_error(&error);
    call.done = true;
}

// Runs the context until the call is done or ms have passed.
void WaitForCall(GMainContext* context, const Call& call, int ms)
{
    bool timedOut = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(ms));
    g_source_set_callback(
        timer,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    g_source_attach(timer, context);
    while (!call.done && !timedOut)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
}

SecretResult RunCall(const CallPtr& call, int deadlineMs)
{
    const LibsecretCalls* secret = Libsecret();
    if (!secret)
        return SecretResult::Unavailable;
    // A private context: waiting here dispatches only this call, never the
    // program's own (Qt) events.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = secret->cancellableNew();
    auto* holder = new CallPtr(call);

    switch (call->kind) {
    case CallKind::Store: {
        const QByteArray label = "Velmora " + call->name;
        secret->passwordStorev(Schema(), call->attributes, SECRET_COLLECTION_DEFAULT, label.constData(),
                               call->secret.constData(), cancellable, OnCallFinished, holder);
        break;
    }
    case CallKind::Lookup:
        secret->passwordLookupv(Schema(), call->attributes, cancellable, OnCallFinished, holder);
        break;
    case CallKind::Remove:
        secret->passwordClearv(Schema(), call->attributes, cancellable, OnCallFinished, holder);
        break;
    }

    WaitForCall(context, *call, deadlineMs);
    if (!call->done) {
        qCDebug(lcDesktop, "secret store: no answer within %d ms", deadlineMs);
        secret->cancellableCancel(cancellable);
        WaitForCall(context, *call, CancelGraceMs);
    }
    g_main_context_pop_thread_default(context);
    g_object_unref(cancellable);
    g_main_context_unref(context);
    // A call still running after the cancel counts as no answer; its callback, should
    // it ever run, frees its own share of the state.
    return call->done ? call->result : SecretResult::Unavailable;
}

}  // namespace

LibsecretStore::LibsecretStore(int deadlineMs)
    : deadlineMs_(deadlineMs)
{
}

SecretResult LibsecretStore::Store(const QString& name, const QString& secret)
{
    return RunCall(std::make_shared<Call>(CallKind::Store, name, secret), deadlineMs_);
}

SecretResult LibsecretStore::Lookup(const QString& name, QString& secret)
{
    auto call = std::make_shared<Call>(CallKind::Lookup, name, QString());
    const SecretResult result = RunCall(call, deadlineMs_);
    if (result == SecretResult::Ok)
        secret = call->found;
    return result;
}

SecretResult LibsecretStore::Remove(const QString& name)
{
    return RunCall(std::make_shared<Call>(CallKind::Remove, name, QString()), deadlineMs_);
}

}  // namespace desktop
