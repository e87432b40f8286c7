/*
 * Builds a window's web view. Each window gets a fresh content manager that receives the
 * platform's page scripts and then the window's own init scripts, all injected at document start,
 * and the command channel is connected before the view is created on the shared web context. The
 * view's load-changed and web-process-terminated signals are bound to the window record: load
 * starts and finishes go to the record's page-load hook, and a crashed web process is reloaded
 * when the crash guard allows it.
 */
#include "app_state.hpp"
#include "gdk_color.hpp"
#include "window_record.hpp"

namespace shell::gtk {

namespace {

// top_only selects injection into the top frame only rather than into every frame. The manager
// holds its own reference to the script, so the local reference is dropped right after adding it.
void add_script(WebKitUserContentManager* manager, const std::string& source, bool top_only) {
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(),
        top_only ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void on_load_changed(WebKitWebView* webview, WebKitLoadEvent event, gpointer data) {
    auto* record = static_cast<WindowRecord*>(data);
    PageLoadKind kind;
    switch (event) {
        case WEBKIT_LOAD_STARTED: kind = PageLoadKind::Started; break;
        // A failed load also ends in FINISHED, after load-failed.
        case WEBKIT_LOAD_FINISHED: kind = PageLoadKind::Finished; break;
        // Every other load event returns without calling the hook.
        default: return;
    }
    auto state = record->state.lock();
    // The hook is skipped when the app state is gone or the window has no hook set.
    if (!state || !record->on_page_load) return;
    // URI is null before content has begun loading.
    const char* uri = webkit_web_view_get_uri(webview);
    record->on_page_load(Window(state, record->label), PageLoadEvent{uri ? uri : "", kind});
}

void on_web_process_terminated(WebKitWebView* webview,
                               WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* record = static_cast<WindowRecord*>(data);
    // Terminations requested through the API are deliberate and are not answered with a reload.
    // For a crash, the crash guard decides from the monotonic clock whether another reload is
    // allowed.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    // A crashed web process leaves the view blank; load the page again instead.
    if (record->crashes.should_reload(g_get_monotonic_time())) webkit_web_view_reload(webview);
}

}  // namespace

WebKitWebView* create_webview(AppState& state, WindowRecord& record,
                              const WindowBuilder::Definition& def) {
    // Each window owns its own content manager, so one window's scripts and command handler never
    // reach another window.
    record.content_manager =
        GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    WebKitUserContentManager* manager = record.content_manager.get();
    // The platform's scripts come first (the opener's link script, then the page API), so
    // each window's own scripts find the page API in place.
    for (const std::string& source : state.platform_page_scripts) add_script(manager, source, true);
    for (const InitScript& script : def.scripts) add_script(manager, script.source, script.top_frame_only);
    connect_invoke_handler(state, record);

    // Every window's view shares state.web_context, so cookies, storage and cache are common to
    // all of them.
    auto* webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                                 state.web_context.get(), "user-content-manager",
                                                 manager, nullptr));
    record.webview = webview;
    choose_rendering(webkit_web_view_get_settings(webview));
    if (def.background) {
        const GdkRGBA rgba = to_gdk_rgba(*def.background);
        webkit_web_view_set_background_color(webview, &rgba);
    }
    // The record's address is the callback data, so each connection is held in the record and is
    // disconnected when the record is destroyed.
    record.load_signal.attach(
        webview, g_signal_connect(webview, "load-changed", G_CALLBACK(on_load_changed), &record));
    record.crash_signal.attach(webview, g_signal_connect(webview, "web-process-terminated",
                                                         G_CALLBACK(on_web_process_terminated),
                                                         &record));
    return webview;
}

}  // namespace shell::gtk
