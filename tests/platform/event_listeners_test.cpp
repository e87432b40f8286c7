/*
 * Tests the event registry that records which webview labels listen to which event names, the
 * validator that pulls an event name out of command arguments, and the builder of the script that
 * delivers an event to a page. Registry tests start from an empty registry, register pairs with
 * listen, which can refuse once a label holds too many events, and then check membership through
 * listeners_of and is_listening. The dispatch test takes each generated script apart and parses
 * its arguments back as JSON, so any escaping fault shows up as a mismatch.
 */
#include "event_listeners.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell::gtk {
namespace {

using Labels = std::vector<std::string>;

TEST(EventListeners, DeliversToEveryListeningWebviewOnce) {
    EventListeners listeners;
    ASSERT_TRUE(listeners.listen("main", "ping"));
    ASSERT_TRUE(listeners.listen("main", "ping"));  // twice is still one listener
    ASSERT_TRUE(listeners.listen("splash", "ping"));
    ASSERT_TRUE(listeners.listen("splash", "pong"));
    // A label listening twice is listed once, and the expected vectors fix the order of labels as
    // main before splash; an event nobody listens to gives an empty list rather than an error.
    EXPECT_EQ(listeners.listeners_of("ping"), (Labels{"main", "splash"}));
    EXPECT_EQ(listeners.listeners_of("pong"), (Labels{"splash"}));
    EXPECT_EQ(listeners.listeners_of("other"), Labels{});
    EXPECT_TRUE(listeners.is_listening("splash", "pong"));
    EXPECT_FALSE(listeners.is_listening("main", "pong"));
}

TEST(EventListeners, UnlistenRemovesOnlyThatPair) {
    EventListeners listeners;
    ASSERT_TRUE(listeners.listen("main", "ping"));
    ASSERT_TRUE(listeners.listen("splash", "ping"));
    listeners.unlisten("main", "ping");
    // Unlistening a pair that was never registered has no effect and does not disturb the other
    // pairs.
    listeners.unlisten("main", "never");
    EXPECT_EQ(listeners.listeners_of("ping"), (Labels{"splash"}));
}

TEST(EventListeners, DroppingAWebviewForgetsAllItsEvents) {
    EventListeners listeners;
    ASSERT_TRUE(listeners.listen("main", "a"));
    ASSERT_TRUE(listeners.listen("main", "b"));
    ASSERT_TRUE(listeners.listen("main2", "a"));
    // Dropping a label removes it from every event, so "b" is left with no listeners, while
    // "main2" keeps "a" even though its label starts with "main".
    listeners.drop_webview("main");
    EXPECT_EQ(listeners.listeners_of("a"), (Labels{"main2"}));
    EXPECT_EQ(listeners.listeners_of("b"), Labels{});
}

TEST(EventListeners, CapsTheEventsOfOneWebview) {
    EventListeners listeners;
    // Fills "main" with exactly kMaxEventsPerWebview distinct names, event-0 upward, so the next
    // new name is the first over the cap.
    for (std::size_t i = 0; i < kMaxEventsPerWebview; ++i)
        ASSERT_TRUE(listeners.listen("main", "event-" + std::to_string(i)));
    auto refused = listeners.listen("main", "one-more");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "a page may listen to at most 1024 events");
    // Re-listening to a name the label already holds adds nothing, so it is accepted even at the
    // cap.
    EXPECT_TRUE(listeners.listen("main", "event-0"));  // already there: not a new one
    // The cap counts each label's events separately, so another label can still take the refused
    // name.
    EXPECT_TRUE(listeners.listen("other", "one-more"));
}

TEST(EventNameArg, Refusals) {
    struct Case {
        json::Value args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {json::Object{}, R"(missing argument "event")"},
        {json::Object{{"event", 1}}, R"(argument "event" must be a string)"},
        {json::Object{{"event", ""}}, R"(argument "event" must not be empty)"},
        {json::Object{{"event", std::string(257, 'e')}},
         R"(argument "event" is longer than 256 bytes)"},
    };
    for (const auto& [args, error] : cases) {
        auto name = event_name_arg(args);
        ASSERT_FALSE(name) << args.dump();
        EXPECT_EQ(name.error().message, error);
    }
    EXPECT_EQ(event_name_arg(json::Object{{"event", std::string(256, 'e')}}).value().size(), 256u);
}

// The script must call dispatchEvent with exactly the name and payload given, whatever
// characters they hold.
TEST(DispatchScript, CarriesNameAndPayloadAsJson) {
    const std::string prefix =
        "window.__HOST_INTERNALS__ && window.__HOST_INTERNALS__.dispatchEvent(";
    const std::vector<std::pair<std::string, json::Value>> cases = {
        {"plain", json::Value()},
        {"quote\"); alert(1); (\"", json::Object{{"text", "</script><script>x()</script>"}}},
        {"line\u2028sep\nnew", json::Array{1.5, "back\\slash", true, nullptr}},
        {"\x01\x1f", json::Object{{"nested", json::Object{{"k", "\"'`${x}"}}}}},
    };
    for (const auto& [name, payload] : cases) {
        const std::string script = dispatch_script(name, payload);
        ASSERT_TRUE(script.starts_with(prefix)) << script;
        ASSERT_TRUE(script.ends_with(")")) << script;
        // Strips the known prefix and the closing parenthesis, leaving "name, payload"; wrapping
        // that in brackets must parse as a two-element JSON array if both were written as JSON
        // literals.
        const std::string arguments =
            script.substr(prefix.size(), script.size() - prefix.size() - 1);
        auto decoded = json::parse("[" + arguments + "]");
        ASSERT_TRUE(decoded) << script;
        EXPECT_EQ(*decoded, json::Value(json::Array{name, payload})) << script;
        // A raw newline in the script would mean a string was not escaped; the name in the third
        // case holds one, plus a U+2028 line separator.
        EXPECT_EQ(script.find('\n'), std::string::npos) << script;
    }
}

}  // namespace
}  // namespace shell::gtk
