#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/capability.hpp"
#include "shell/core/error.hpp"
#include "shell/core/json.hpp"

namespace shell {

// Largest message a page may post; larger ones are rejected without being parsed.
inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

// A decoded host command call. The wire form the page API posts is the JSON text
// {"key": "<invoke key>", "cmd": "group.command", "args": {...}}.
struct Invocation {
    std::string command;
    json::Value args;  // always an object
};

// Answers one call exactly once; later answers are ignored. Shared so that handlers that
// finish asynchronously can keep it. Implementations answer on the thread that owns the page.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void resolve(json::Value result) = 0;
    virtual void reject(std::string message) = 0;
};
using ResponderPtr = std::shared_ptr<Responder>;

using CommandHandler = std::function<void(const Invocation&, const Caller&, ResponderPtr)>;

// A fresh random key (32 lower-case hex digits) for one process.
std::string random_invoke_key();

// Decodes and checks the key. Errors carry the text the page's promise rejects with.
Expected<Invocation> decode_message(std::string_view text, std::string_view expected_key);

// Key check, decoding, permission check, then dispatch to the registered handler.
class CommandRouter {
public:
    CommandRouter(std::string invoke_key, std::vector<Capability> capabilities);

    void add(std::string command, CommandHandler handler);
    bool has(std::string_view command) const;
    const std::string& invoke_key() const { return key_; }

    // Rejects with "Command X not found" for a name without a group, with
    // "Command X not allowed by ACL" when no capability grants it, and with
    // "Command X not found" when granted but no handler is registered.
    void handle_message(std::string_view message, const Caller& caller,
                        const ResponderPtr& responder) const;

private:
    std::string key_;
    std::vector<Capability> capabilities_;
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

}  // namespace shell
