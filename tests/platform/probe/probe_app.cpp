// A small application on the real platform: two windows on app-local test pages that call
// host commands and report each outcome through the command test.report, one JSON line on
// standard output per report. The pages close both windows when they are done, so the
// process ends with code 0 like any application whose last window closed.
#include <iostream>
#include <span>

#include "shell/app.hpp"

namespace probe {
std::span<const shell::AssetEntry> pages();  // packed from pages/ at build time
}

namespace {

shell::Plugin report_plugin() {
    shell::Plugin plugin;
    plugin.name = "test";
    plugin.commands.emplace_back(
        "test.report", [](const shell::PluginEnv&, const shell::Invocation& call,
                          const shell::Caller& caller, shell::ResponderPtr responder) {
            shell::json::Object line = call.args.as_object();
            line["window"] = caller.window_label;
            std::cout << shell::json::Value(std::move(line)).dump() << std::endl;
            responder->resolve(nullptr);
        });
    return plugin;
}

shell::Context probe_context() {
    shell::Context context;
    context.identifier = PROBE_IDENTIFIER;
    context.package = {"Command Probe", {1, 2, 3}, "command-probe", "Host command probe"};
    shell::Capability pages;
    pages.identifier = "probe-pages";
    pages.windows = {"probe", "peer"};
    pages.app_local = true;
    pages.permissions = {"app:default",       "event:default",   "image:default",    "path:default",
                         "resources:default", "webview:default", "window:default",   "window.show",
                         "window.hide",       "window.close",    "window.set_focus", "test.report"};
    context.capabilities = {pages};
    context.assets = probe::pages();
    return context;
}

shell::Expected<void> open_windows(shell::App& app) {
    auto probe =
        shell::WindowBuilder(app.handle(), "probe", shell::WebviewUrl::app_local("probe.html"))
            .title("Command probe")
            .inner_size(640, 480)
            .build();
    if (!probe) return std::unexpected(probe.error());
    auto peer =
        shell::WindowBuilder(app.handle(), "peer", shell::WebviewUrl::app_local("peer.html"))
            .title("Peer \"window\"")
            .inner_size(320, 200)
            .build();
    if (!peer) return std::unexpected(peer.error());
    return {};
}

}  // namespace

int main() {
    auto app = shell::Builder::default_builder()
                   .plugin(report_plugin())
                   .setup(open_windows)
                   .build(probe_context());
    if (!app) {
        std::cerr << "probe: " << app.error().message << "\n";
        return 1;
    }
    app->run({});
}
