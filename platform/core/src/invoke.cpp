// Decoding of the messages that the page API posts to the host.
#include <random>

#include "shell/core/invoke.hpp"

namespace shell {
namespace {

// The command name has its own cap, separate from the whole-message limit; a 257-byte name is
// rejected as malformed, but only after the key check has passed.
constexpr std::size_t kMaxCommandBytes = 256;

// Runs in time independent of where the texts differ, so that a page cannot guess the
// key byte by byte. The length is not secret: every key has 32 digits.
bool equal_in_constant_time(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // OR-ing the XOR of each byte pair leaves difference nonzero if any byte differs, without
        // branching at the first mismatch.
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    }
    return difference == 0;
}

std::unexpected<Error> malformed(std::string_view why) {
    return fail("Malformed host command message: " + std::string(why));
}

}  // namespace

std::string random_invoke_key() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string key;
    key.reserve(32);
    for (int word = 0; word < 4; ++word) {
        // Each 32-bit draw gives eight hex digits, lowest nibble first, so four draws make the 32
        // digits.
        std::uint32_t bits = device();
        for (int digit = 0; digit < 8; ++digit) {
            key += kHex[bits & 0xF];
            bits >>= 4;
        }
    }
    return key;
}

Expected<Invocation> decode_message(std::string_view text, std::string_view expected_key) {
    // The size check runs before parsing, so oversized text is never decoded.
    if (text.size() > kMaxMessageBytes) {
        return malformed("larger than " + std::to_string(kMaxMessageBytes) + " bytes");
    }
    auto message = json::parse(text);
    if (!message) return malformed(message.error().message);
    if (!message->is_object()) return malformed("not a JSON object");

    const json::Value* key = message->find("key");
    // The key is checked before cmd and args, so a message with a wrong key gets "Invalid invoke
    // key" even when its other fields are malformed too.
    if (key == nullptr || !key->is_string() || !equal_in_constant_time(key->as_string(), expected_key)) {
        return fail("Invalid invoke key");
    }

    const json::Value* command = message->find("cmd");
    if (command == nullptr) return malformed("\"cmd\" is missing");
    if (!command->is_string()) return malformed("\"cmd\" is not a string");
    if (command->as_string().empty()) return malformed("\"cmd\" is empty");
    if (command->as_string().size() > kMaxCommandBytes) {
        return malformed("\"cmd\" is longer than " + std::to_string(kMaxCommandBytes) + " bytes");
    }

    const json::Value* args = message->find("args");
    if (args != nullptr && !args->is_object()) return malformed("\"args\" is not an object");

    // A missing args member becomes an empty object, which keeps Invocation's always-an-object
    // rule; an explicit null is rejected above.
    return Invocation{command->as_string(), args != nullptr ? *args : json::Value(json::Object{})};
}

}  // namespace shell
