#include "command_state.hpp"

namespace shell::gtk {

PageToken CommandState::watch(std::string_view label, WebKitWebView* webview) {
    auto it = watches_.find(label);
    if (it != watches_.end() && it->second->webview == webview)
        return PageToken{it->second->label, it->second->serial};

    auto watch = std::make_unique<Watch>();
    watch->owner = this;
    watch->label = std::string(label);
    watch->webview = webview;
    watch->serial = next_serial_++;
    watch->load_signal.attach(webview, g_signal_connect(webview, "load-changed",
                                                        G_CALLBACK(on_load_changed), watch.get()));
    watch->destroy_signal.attach(
        webview, g_signal_connect(webview, "destroy", G_CALLBACK(on_destroy), watch.get()));
    PageToken token{watch->label, watch->serial};
    // A web view that went away under the same label left its things behind; drop them.
    if (it != watches_.end()) page_gone(watch->label);
    watches_.insert_or_assign(watch->label, std::move(watch));
    return token;
}

bool CommandState::is_current(const PageToken& page) const {
    auto it = watches_.find(page.webview);
    return it != watches_.end() && it->second->serial == page.serial;
}

void CommandState::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // At commit the old document is gone for good; a load that fails before it (a
    // download, an interrupted navigation) leaves the page and its listeners in place.
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* watch = static_cast<Watch*>(data);
    watch->owner->page_gone(watch->label);
    watch->serial = watch->owner->next_serial_++;
}

void CommandState::on_destroy(GtkWidget*, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    CommandState* owner = watch->owner;
    const std::string label = watch->label;
    owner->page_gone(label);
    owner->watches_.erase(label);  // disconnects this handler; `watch` is gone after this
}

void CommandState::page_gone(const std::string& label) {
    events.drop_webview(label);
    resources.drop_owner(label);
}

}  // namespace shell::gtk
