// The page-to-host command channel: a script message handler with reply.
#include <jsc/jsc.h>

#include "app_state.hpp"
#include "shell/core/page_scripts.hpp"
#include "window_record.hpp"

namespace shell::gtk {

namespace {

// Answers one page call through WebKit's reply object. A call dropped without an answer
// is rejected so that the page's promise never hangs.
class ReplyResponder final : public Responder {
public:
    // Takes its own reference on the reply so the call can be answered after on_invoke returns. It
    // also retains the JavaScript context that result values are built in.
    ReplyResponder(WebKitScriptMessageReply* reply, JSCContext* js)
        : reply_(webkit_script_message_reply_ref(reply)), js_(GObjectPtr<JSCContext>::retain(js)) {}
    // If neither resolve nor reject ran before the last shared owner let go, reply_ is still set
    // and the call is rejected here.
    ~ReplyResponder() override {
        if (reply_ != nullptr) reject("the host dropped the call");
    }

    // The result is serialised to JSON text and parsed back inside the page's JavaScript context,
    // so the page receives a plain value. Only the first answer counts: release clears reply_,
    // which turns later resolve or reject calls into no-ops.
    void resolve(json::Value result) override {
        if (reply_ == nullptr) return;
        const std::string text = result.dump();
        auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_from_json(js_.get(), text.c_str()));
        webkit_script_message_reply_return_value(reply_, value.get());
        release();
    }

    void reject(std::string message) override {
        if (reply_ == nullptr) return;
        webkit_script_message_reply_return_error_message(reply_, message.c_str());
        release();
    }

private:
    // Clearing reply_ marks the call as answered; resolve, reject and the destructor all check it.
    void release() {
        webkit_script_message_reply_unref(reply_);
        reply_ = nullptr;
    }

    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> js_;
};

// Every path returns TRUE, telling WebKit that the reply is handled, because the responder answers
// either at once or later. The responder is shared so that the router can keep it and answer
// asynchronously.
gboolean on_invoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
    auto* record = static_cast<WindowRecord*>(data);
    auto responder = std::make_shared<ReplyResponder>(reply, jsc_value_get_context(message));
    auto state = record->state.lock();
    if (!state || !state->router) {
        responder->reject("the host is shutting down");
        return TRUE;
    }
    if (!jsc_value_is_string(message)) {
        responder->reject("invalid message: expected a JSON text");
        return TRUE;
    }
    GCharPtr text(jsc_value_to_string(message));
    // The caller is who the host knows the page to be, never what the message claims.
    const char* uri = record->webview ? webkit_web_view_get_uri(record->webview) : nullptr;
    // The window label fills both name fields, and the third field takes the view's current URI,
    // which is empty before any load.
    const Caller caller{record->label, record->label, uri ? uri : ""};
    state->router->handle_message(text.get(), caller, responder);
    return TRUE;
}

}  // namespace

void connect_invoke_handler(AppState&, WindowRecord& record) {
    WebKitUserContentManager* manager = record.content_manager.get();
    const std::string name(kInvokeHandlerName);
    // The null world name registers the handler in the default script world. The signal detail
    // built from the same name is what routes replies to on_invoke, and attach keeps the
    // connection in the record so it ends with the record.
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(),
                                                                         nullptr);
    const std::string signal = "script-message-with-reply-received::" + name;
    record.invoke_signal.attach(
        manager, g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_invoke), &record));
}

}  // namespace shell::gtk
