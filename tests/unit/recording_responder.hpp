#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/core/invoke.hpp"

namespace shell::testing {

// Keeps every answer, so tests can also see answers that should never have been given.
class RecordingResponder : public Responder {
public:
    void resolve(json::Value result) override {
        ++answers;
        if (!result_ && !error_) result_ = std::move(result);
    }
    void reject(std::string message) override {
        ++answers;
        if (!result_ && !error_) error_ = std::move(message);
    }

    const std::optional<json::Value>& result() const { return result_; }
    const std::optional<std::string>& error() const { return error_; }
    int answers = 0;

private:
    std::optional<json::Value> result_;
    std::optional<std::string> error_;
};

inline std::shared_ptr<RecordingResponder> make_responder() {
    return std::make_shared<RecordingResponder>();
}

// The text the page API posts for a call.
inline std::string message_text(std::string_view key, std::string_view command,
                                json::Value args = json::Value(json::Object{})) {
    return json::Value(json::Object{{"key", json::Value(std::string(key))},
                                    {"cmd", json::Value(std::string(command))},
                                    {"args", std::move(args)}})
        .dump();
}

}  // namespace shell::testing
