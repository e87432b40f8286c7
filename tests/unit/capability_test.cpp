// The permission check as the host runs it: through the router, with the refusal texts
// that pages see.
#include <gtest/gtest.h>

#include "recording_responder.hpp"
#include "shell/core/command_sets.hpp"
#include "shell/core/invoke.hpp"

namespace shell {
namespace {

using testing::make_responder;
using testing::message_text;

// The same key builds the router and every test message.
constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
// Handlers answer with this text, so an outcome equal to it means the call passed the check.
constexpr std::string_view kGranted = "granted";

// Two capabilities: app-local pages in main and splash get every group's default set plus four
// window actions, and the remote site gets only shell.open, in main.
std::vector<Capability> application_capabilities() {
    Capability local;
    local.identifier = "local-pages";
    local.windows = {"main", "splash"};
    local.app_local = true;
    for (const std::string_view group : command_groups()) {
        local.permissions.push_back(std::string(group) + ":default");
    }
    // These four window actions are granted one by one, outside any default set.
    for (const char* action : {"window.show", "window.hide", "window.close", "window.set_focus"}) {
        local.permissions.emplace_back(action);
    }

    Capability site;
    site.identifier = "site-opener";
    site.windows = {"main"};
    site.remote_origins = {"https://site.example"};
    site.permissions = {"shell.open"};
    return {local, site};
}

// Every command the cases call has a handler, so only the check decides.
CommandRouter router_for(std::vector<Capability> capabilities) {
    // The router takes the capability list it will check calls against.
    CommandRouter router{std::string(kKey), std::move(capabilities)};
    for (const char* command :
         {"app.version", "shell.open", "shell.execute", "shell.spawn", "window.show",
          "window.set_focus", "window.close", "window.title", "webview.list", "version"}) {
        router.add(command, [](const Invocation&, const Caller&, ResponderPtr responder) {
            responder->resolve(json::Value(std::string(kGranted)));
        });
    }
    return router;
}

struct CallCase {
    std::string command;
    std::string window;
    std::string page_url;
    std::string outcome;  // kGranted or the refusal text
};

std::string outcome_of(const CommandRouter& router, const CallCase& call,
                       const std::string& webview = "") {
    auto responder = make_responder();
    // The webview name defaults to the window name when none is given.
    const Caller caller{call.window, webview.empty() ? call.window : webview, call.page_url};
    router.handle_message(message_text(kKey, call.command), caller, responder);
    // Exactly one answer per call, whether it is a grant or a refusal.
    EXPECT_EQ(responder->answers, 1);
    if (responder->error()) return *responder->error();
    // Error text comes first, then the result string; "(no answer)" marks a call that neither
    // failed nor produced a result.
    return responder->result() ? responder->result()->as_string() : "(no answer)";
}

// Refusal text for a command the check turns down.
std::string acl(std::string_view command) { return not_allowed_message(command); }

TEST(Capability, GrantsAndRefusals) {
    const std::string local = "app://localhost/splash.html";
    const std::string g(kGranted);
    // Window names compare case-sensitively, while the scheme and host of URLs do not. An explicit
    // port such as 8080 breaks the app-local match. https on port 443 matches the site, but http,
    // port 8443 and subdomains do not.
    const std::vector<CallCase> cases = {
        // App-local pages in the two windows get every granted command.
        {"shell.open", "splash", local, g},
        {"window.show", "splash", local, g},
        {"window.set_focus", "main", "app://localhost/index.html", g},
        {"window.title", "main", "APP://LOCALHOST/", g},
        {"app.version", "splash", local, g},
        {"webview.list", "splash", local, g},
        // ...but nothing beyond what was granted, and nothing in another window.
        {"shell.execute", "splash", local, acl("shell.execute")},
        {"shell.spawn", "main", local, acl("shell.spawn")},
        {"window.set_title", "splash", local, acl("window.set_title")},
        {"shell.open", "other", local, acl("shell.open")},
        {"shell.open", "Main", local, acl("shell.open")},
        {"app.version", "main", "app://localhost:8080/", acl("app.version")},
        // The site in the main window may only open links.
        {"shell.open", "main", "https://site.example/arcade", g},
        {"shell.open", "main", "https://site.example:443/dashboard?x#y", g},
        {"shell.open", "main", "https://SITE.example/login", g},
        {"window.show", "main", "https://site.example/arcade", acl("window.show")},
        {"app.version", "main", "https://site.example/arcade", acl("app.version")},
        {"shell.open", "splash", "https://site.example/arcade", acl("shell.open")},
        {"shell.open", "main", "http://site.example/arcade", acl("shell.open")},
        {"shell.open", "main", "https://site.example:8443/arcade", acl("shell.open")},
        {"shell.open", "main", "https://www.site.example/arcade", acl("shell.open")},
        {"shell.open", "main", "https://site.example.evil.example/", acl("shell.open")},
        // Sign-in providers and everything else are remote pages without grants.
        {"shell.open", "main", "https://discord.com/login", acl("shell.open")},
        {"shell.open", "main", "https://accounts.google.com/", acl("shell.open")},
        {"shell.open", "main", "https://evil.example/", acl("shell.open")},
        {"shell.open", "main", "about:blank", acl("shell.open")},
        {"shell.open", "main", "", acl("shell.open")},
        {"shell.open", "main", "app://localhost.site.example/", acl("shell.open")},
        // A name without a group is the application's own command, and it has none.
        {"version", "splash", local, not_found_message("version")},
        {"open", "main", "https://site.example/arcade", not_found_message("open")},
    };
    // "version" gets not_found_message even though router_for registers a handler under that name.
    const CommandRouter router = router_for(application_capabilities());
    // Each case runs against the same router, and a failure names the command, window and URL.
    for (const auto& call : cases) {
        EXPECT_EQ(outcome_of(router, call), call.outcome)
            << call.command << " from " << call.window << " at " << call.page_url;
    }
}

TEST(Capability, DenialWinsOverGrants) {
    auto capabilities = application_capabilities();
    Capability deny;
    deny.identifier = "no-closing-the-splash";
    deny.windows = {"splash"};
    deny.app_local = true;
    // One plain command and one default set are denied; both refuse in splash even though the
    // local capability grants them.
    deny.denied = {"window.close", "app:default"};
    capabilities.push_back(deny);
    const CommandRouter router = router_for(capabilities);
    const std::string local = "app://localhost/splash.html";

    EXPECT_EQ(outcome_of(router, {"window.close", "splash", local, ""}), acl("window.close"));
    EXPECT_EQ(outcome_of(router, {"app.version", "splash", local, ""}), acl("app.version"));
    // window.show stays granted because no denial covers it.
    EXPECT_EQ(outcome_of(router, {"window.show", "splash", local, ""}), kGranted);
    // The denial is scoped like a grant: other windows and origins are unaffected.
    EXPECT_EQ(outcome_of(router, {"window.close", "main", local, ""}), kGranted);
}

TEST(Capability, WebviewPatternsMatchLikeWindowPatterns) {
    Capability previews;
    // The capability names no windows, only a webview pattern, so the grant depends on the webview
    // name alone: preview-3 matches and editor does not.
    previews.webviews = {"preview-*"};
    previews.app_local = true;
    previews.permissions = {"webview:default"};
    const CommandRouter router = router_for({previews});
    const CallCase call{"webview.list", "any-window", "app://localhost/", ""};
    EXPECT_EQ(outcome_of(router, call, "preview-3"), kGranted);
    EXPECT_EQ(outcome_of(router, call, "editor"), acl("webview.list"));
}

TEST(Capability, DefaultSetsExpandOnlyTheirOwnGroup) {
    const Caller caller{"main", "main", "app://localhost/"};
    const std::vector<Capability> window_defaults = {
        Capability{"w", {"main"}, {}, true, {}, {"window:default"}, {}}};
    EXPECT_TRUE(is_allowed(window_defaults, "window.title", caller));
    EXPECT_TRUE(is_allowed(window_defaults, "window.toggle_maximize", caller));
    for (const char* command : {"window.show", "window.hide", "window.close", "window.set_focus",
                                "app.version", "window:default", "window"}) {
        // window:default leaves out show, hide, close and set_focus and grants nothing in another
        // group, and neither the set's own name nor a bare group name is a command.
        EXPECT_FALSE(is_allowed(window_defaults, command, caller)) << command;
    }
    const std::vector<Capability> shell_defaults = {
        Capability{"s", {"main"}, {}, true, {}, {"shell:default", "nothing:default"}, {}}};
    // An unknown group's default, nothing:default, adds nothing, and shell:default covers only
    // shell.open of these five commands.
    EXPECT_TRUE(is_allowed(shell_defaults, "shell.open", caller));
    for (const char* command : {"shell.execute", "shell.spawn", "shell.stdin_write", "shell.kill"}) {
        EXPECT_FALSE(is_allowed(shell_defaults, command, caller)) << command;
    }
}

TEST(Capability, NoCapabilitiesGrantNothing) {
    // With an empty capability list even shell.open is refused.
    EXPECT_FALSE(is_allowed({}, "shell.open", Caller{"main", "main", "app://localhost/"}));
}

}  // namespace
}  // namespace shell
