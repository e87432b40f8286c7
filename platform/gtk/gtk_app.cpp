/*
 * Builds and runs the GTK application. Builder collects plugins and a set-up hook. build
 * initialises GTK and creates the shared AppState, web context, asset scheme and command router.
 * It registers the host commands, then each plugin's commands and page scripts, and sets the
 * default window icon. App::run queues the set-up hook as the first idle work, turns the GTK main
 * loop until it ends, and then exits the process.
 */
#include <gtk/gtk.h>

#include <cstdlib>

#include "app_local_scheme.hpp"
#include "app_state.hpp"
#include "host_commands.hpp"
#include "shell/core/page_scripts.hpp"
#include "shell/fatal.hpp"
#include "web_data.hpp"

namespace shell {

namespace {

void set_default_icon(const IconPixels& icon) {
    // The buffer must hold exactly width*height*4 bytes, which is 1024 for a 16x16 icon. A zero
    // width is also skipped, and then no icon is set.
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.width == 0)
        return;
    gtk::GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
    // The pixbuf is 8-bit RGB with alpha, with rows packed at width*4 bytes.
    auto pixbuf = gtk::GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
        bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
    gtk_window_set_default_icon(pixbuf.get());
}

// Plugin handlers get the application; a weak reference avoids a cycle through the router.
CommandHandler bind_plugin_handler(const std::shared_ptr<AppState>& state,
                                   PluginCommandHandler handler) {
    return [weak = std::weak_ptr<AppState>(state), handler = std::move(handler)](
               const Invocation& call, const Caller& caller, ResponderPtr responder) {
        // The weak reference is locked on each call, so once the AppState is gone every plugin
        // command rejects instead of running.
        auto locked = weak.lock();
        if (!locked) return responder->reject("the host is shutting down");
        const AppHandle app(locked);
        handler(PluginEnv{app, locked->context}, call, caller, std::move(responder));
    };
}

}  // namespace

Builder Builder::default_builder() { return Builder(); }

Builder& Builder::plugin(Plugin plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::setup(SetupHook hook) {
    // A later call replaces any earlier hook.
    setup_ = hook;
    return *this;
}

Expected<App> Builder::build(Context context) {
    // Fails before any state is made when no display can be opened.
    if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");

    auto state = std::make_shared<AppState>();
    state->ui_thread = std::this_thread::get_id();
    state->context = std::move(context);
    state->setup = setup_;

    auto web_context = gtk::create_web_context(state->context.identifier);
    if (!web_context) return std::unexpected(web_context.error());
    state->web_context = std::move(*web_context);
    // The table is created before the scheme that serves from it is registered.
    state->asset_table = std::make_unique<AssetTable>(state->context.assets);
    gtk::register_app_local_scheme(state->web_context.get(), *state->asset_table);

    // A fresh random key is made on each build, and the page API script below is built with the
    // same key.
    state->router = std::make_unique<CommandRouter>(random_invoke_key(), state->context.capabilities);
    // Host commands are registered first, then plugin commands in plugin order.
    gtk::register_host_commands(state, *state->router);
    for (Plugin& plugin : plugins_) {
        for (std::string& script : plugin.page_scripts) state->platform_page_scripts.push_back(script);
        for (auto& [name, handler] : plugin.commands)
            state->router->add(name, bind_plugin_handler(state, std::move(handler)));
    }
    // Added after the plugin scripts, so it follows them in platform_page_scripts.
    if (state->context.pages.install_page_api)
        state->platform_page_scripts.push_back(
            page_api_script(state->router->invoke_key(), kInvokeHandlerName));

    set_default_icon(state->context.default_window_icon);
    return App(std::move(state));
}

void App::run(const RunEventHandler& on_event) {
    struct Start {
        std::shared_ptr<AppState> state;
    };
    // The set-up hook runs once the loop is turning, as its first piece of work.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
            auto& state = static_cast<Start*>(data)->state;
            if (state->setup != nullptr) {
                App app(state);
                // A failed set-up hook ends the process through fatal.
                if (auto result = state->setup(app); !result)
                    fatal("Failed to setup app: " + result.error().message);
            }
            return G_SOURCE_REMOVE;
        },
        new Start{state_}, [](gpointer data) { delete static_cast<Start*>(data); });

    gtk_main();  // returns once the last window has been destroyed
    // Both events are sent in this order, and the process then exits with status 0, so run never
    // returns.
    if (on_event) {
        on_event(RunEvent::ExitRequested);
        on_event(RunEvent::Exit);
    }
    std::exit(0);
}

}  // namespace shell
