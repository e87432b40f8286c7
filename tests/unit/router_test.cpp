// Dispatching decoded calls: order of checks, handler results and failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "recording_responder.hpp"
#include "shell/core/invoke.hpp"

namespace shell {
namespace {

using testing::make_responder;
using testing::message_text;

// Invoke key given to the router at construction; messages built with any other key are refused
// before parsing goes further.
constexpr std::string_view kKey = "ffeeddccbbaa99887766554433221100";
// Default caller for send(); its window label and page URL are the ones the tests expect the
// single capability below to match.
const Caller kSplash{"splash", "splash", "app://localhost/splash.html"};

std::vector<Capability> splash_may_use_window_and_test() {
    // The tests expect this grant to allow window.title and window.is_visible but not window.show,
    // window.minimize or shell.open; test.unhandled is granted with no handler behind it.
    return {Capability{"splash", {"splash"}, {}, true, {}, {"window:default", "test.echo", "test.throws",
                                                             "test.throws_other", "test.unhandled"}, {}}};
}

class RouterTest : public ::testing::Test {
protected:
    RouterTest() : router_(std::string(kKey), splash_may_use_window_and_test()) {
        // Records the caller and counts the call, then echoes the command name and arguments, so a
        // test can check exactly what reached the handler.
        router_.add("test.echo", [this](const Invocation& call, const Caller& caller, ResponderPtr responder) {
            ++calls_;
            seen_caller_ = caller;
            responder->resolve(json::Value(json::Object{{"cmd", json::Value(call.command)}, {"args", call.args}}));
        });
        router_.add("test.throws", [](const Invocation&, const Caller&, ResponderPtr) {
            // The exception's message is expected to become the rejection text unchanged.
            throw std::runtime_error("image.from_path: no such file");
        });
        // A thrown value that is not a std::exception has no message, so the router is expected to
        // fall back to a generic "failed" rejection.
        router_.add("test.throws_other", [](const Invocation&, const Caller&, ResponderPtr) { throw 42; });
        router_.add("window.title", [this](const Invocation&, const Caller&, ResponderPtr responder) {
            ++calls_;
            responder->resolve(json::Value("Title"));
        });
        // Registered but never granted: a refusal here shows the ACL is checked before the handler
        // is chosen.
        router_.add("shell.open", [this](const Invocation&, const Caller&, ResponderPtr responder) {
            ++calls_;
            responder->resolve(json::Value(nullptr));
        });
    }

    // Every handler used through send() answers synchronously, so exactly one answer per message
    // is expected; a second resolve or reject would show up in answers.
    std::shared_ptr<testing::RecordingResponder> send(const std::string& text, const Caller& caller = kSplash) {
        auto responder = make_responder();
        router_.handle_message(text, caller, responder);
        EXPECT_EQ(responder->answers, 1) << text;
        return responder;
    }

    CommandRouter router_;
    // Counts only handlers that ran, letting the refusal tests prove nothing was dispatched.
    int calls_ = 0;
    Caller seen_caller_;
};

TEST_F(RouterTest, PassesArgumentsAndTheHostsCallerToTheHandler) {
    const json::Value args(json::Object{{"label", json::Value("main")}, {"n", json::Value(3)}});
    const auto responder = send(message_text(kKey, "test.echo", args));
    ASSERT_TRUE(responder->result().has_value());
    EXPECT_EQ(*responder->result(),
              json::Value(json::Object{{"cmd", json::Value("test.echo")}, {"args", args}}));
    EXPECT_EQ(seen_caller_.window_label, "splash");
    EXPECT_EQ(seen_caller_.page_url, "app://localhost/splash.html");
    EXPECT_EQ(calls_, 1);
}

// An ungranted command is an ACL refusal even without a handler (window.show), while a granted one
// without a handler is "not found" (window.is_visible).
TEST_F(RouterTest, RefusesBeforeAnyHandlerRuns) {
    const std::vector<std::pair<std::string, std::string>> refused = {
        {message_text("wrong-key", "window.title"), "Invalid invoke key"},
        {"{broken", "Malformed host command message: Invalid JSON at byte 1: expected a member name"},
        {message_text(kKey, "title"), "Command title not found"},
        {message_text(kKey, "shell.open"), "Command shell.open not allowed by ACL"},
        {message_text(kKey, "window.show"), "Command window.show not allowed by ACL"},
        {message_text(kKey, "window.minimize"), "Command window.minimize not allowed by ACL"},
        // Granted, but nothing offers it.
        {message_text(kKey, "window.is_visible"), "Command window.is_visible not found"},
        {message_text(kKey, "test.unhandled"), "Command test.unhandled not found"},
    };
    for (const auto& [text, error] : refused) {
        const auto responder = send(text);
        EXPECT_EQ(responder->error(), error) << text;
    }
    EXPECT_EQ(calls_, 0);
}

// Permission depends on the caller's window, not only the page URL: the same message and URL are
// refused for window "other".
TEST_F(RouterTest, TheSameCallFromAnotherWindowIsRefused) {
    EXPECT_EQ(send(message_text(kKey, "window.title"))->result(), json::Value("Title"));
    const Caller other{"other", "other", "app://localhost/splash.html"};
    EXPECT_EQ(send(message_text(kKey, "window.title"), other)->error(),
              "Command window.title not allowed by ACL");
    EXPECT_EQ(calls_, 1);
}

TEST_F(RouterTest, HandlerExceptionsBecomeRejections) {
    EXPECT_EQ(send(message_text(kKey, "test.throws"))->error(), "image.from_path: no such file");
    EXPECT_EQ(send(message_text(kKey, "test.throws_other"))->error(), "Command test.throws_other failed");
}

// has() reports registration, not permission, and a second add() for the same name replaces the
// earlier handler.
TEST_F(RouterTest, RegistrationCanBeQueriedAndReplaced) {
    EXPECT_TRUE(router_.has("window.title"));
    EXPECT_FALSE(router_.has("window.show"));
    EXPECT_EQ(router_.invoke_key(), kKey);
    router_.add("window.title", [](const Invocation&, const Caller&, ResponderPtr responder) {
        responder->resolve(json::Value("Replaced"));
    });
    EXPECT_EQ(send(message_text(kKey, "window.title"))->result(), json::Value("Replaced"));
}

// A handler may keep the responder and answer later; handle_message returns with nothing answered.
TEST_F(RouterTest, AsynchronousHandlersKeepTheResponder) {
    ResponderPtr kept;
    router_.add("test.echo", [&kept](const Invocation&, const Caller&, ResponderPtr responder) {
        kept = std::move(responder);
    });
    auto responder = make_responder();
    router_.handle_message(message_text(kKey, "test.echo"), kSplash, responder);
    EXPECT_EQ(responder->answers, 0);
    ASSERT_NE(kept, nullptr);
    // Resolving through the kept pointer reaches the same responder the test created.
    kept->resolve(json::Value(true));
    EXPECT_EQ(responder->result(), json::Value(true));
}

}  // namespace
}  // namespace shell
