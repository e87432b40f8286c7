// The external opener: validates a URL, then hands it to the system's default handler
// through GIO (never through a shell).
#include <gio/gio.h>

#include "gobject_ptr.hpp"
#include "shell/app.hpp"
#include "shell/core/open_url.hpp"
#include "shell/core/page_scripts.hpp"
#include "shell/opener.hpp"

namespace shell::opener {

namespace {

// The responder is moved to the heap because the C callback can carry only a plain pointer. The
// callback adopts it with unique_ptr, so it is freed after its single reply.
void launch_default(const std::string& url, ResponderPtr responder) {
    auto* pending = new ResponderPtr(std::move(responder));
    g_app_info_launch_default_for_uri_async(
        url.c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            std::unique_ptr<ResponderPtr> waiting(static_cast<ResponderPtr*>(data));
            GError* raw = nullptr;
            // GIO reports the outcome only here, and the GError message is used when there is one.
            const gboolean ok = g_app_info_launch_default_for_uri_finish(result, &raw);
            gtk::GErrorPtr error(raw);
            if (ok) (*waiting)->resolve(nullptr);
            else (*waiting)->reject(std::string("Scoped shell IO error: ") +
                                      (error ? error->message : "unknown error"));
        },
        pending);
}

void open(const PluginEnv& env, const Invocation& call, const Caller&, ResponderPtr responder) {
    // The URL arrives as "path", and a missing or non-string value is rejected first. A "with"
    // given as null counts as absent.
    const json::Value* path = call.args.find("path");
    if (path == nullptr || !path->is_string())
        return responder->reject("invalid args `path` for command `open`: expected a string");
    // Naming a program would let a page choose what runs on the user's machine.
    if (const json::Value* with = call.args.find("with"); with != nullptr && !with->is_null())
        return responder->reject("opening with a named program is not supported");
    // The URL is checked against the rules in the app context before GIO sees it, and the text as
    // received is what gets launched.
    if (auto valid = validate_open_url(path->as_string(), env.context.opener_validation); !valid)
        return responder->reject(valid.error().message);
    launch_default(path->as_string(), std::move(responder));
}

}  // namespace

// Registers the link-handling page script together with the single shell.open command.
Plugin plugin() {
    Plugin opener;
    opener.name = "shell";
    opener.page_scripts.emplace_back(opener_link_script());
    opener.commands.emplace_back("shell.open", open);
    return opener;
}

}  // namespace shell::opener
