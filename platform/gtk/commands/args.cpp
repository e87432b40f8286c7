/*
 * Reads typed values out of a command's arguments object, returning either the value or a failure
 * whose message names the argument. Every reader starts from json::Value::find, so a missing key
 * and a non-object arguments value look the same: required readers fail with "missing argument",
 * optional ones read nothing. Strings go through checked_string and lists through array_arg, which
 * checks presence, kind and size before the per-item checks run, so the first failing check
 * decides the message.
 */
#include "args.hpp"

#include <cmath>

namespace shell::gtk {

namespace {

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

Expected<const json::Value*> required(const json::Value& args, std::string_view name) {
    const json::Value* value = args.find(name);
    if (value == nullptr) return fail("missing argument " + quoted(name));
    return value;
}

Expected<std::string> checked_string(const json::Value& value, std::string_view name) {
    if (!value.is_string()) return fail("argument " + quoted(name) + " must be a string");
    if (value.as_string().find('\0') != std::string::npos)
        return fail("argument " + quoted(name) + " must not contain NUL characters");
    return value.as_string();
}

bool is_whole_in(const json::Value& value, double min, double max) {
    if (!value.is_number()) return false;
    const double number = value.as_number();
    // NaN fails the trunc comparison and infinities fail the range, so only finite whole numbers
    // pass: 3.0 passes, 3.5 does not, and -0 counts as 0.
    return std::trunc(number) == number && number >= min && number <= max;
}

// The argument as an array of at most `max_items` members; `must` says what it has to be.
Expected<const json::Array*> array_arg(const json::Value& args, std::string_view name,
                                       const std::string& must, std::size_t max_items,
                                       std::string_view unit) {
    auto value = required(args, name);
    if (!value) return std::unexpected(value.error());
    if (!(*value)->is_array()) return fail(must);
    const json::Array& items = (*value)->as_array();
    // The size is checked before any item, so an oversized array fails on its length even if its
    // items are also wrong.
    if (items.size() > max_items) {
        return fail("argument " + quoted(name) + " holds more than " + std::to_string(max_items) +
                    " " + std::string(unit));
    }
    return &items;
}

}  // namespace

Expected<std::string> string_arg(const json::Value& args, std::string_view name) {
    auto value = required(args, name);
    if (!value) return std::unexpected(value.error());
    return checked_string(**value, name);
}

Expected<std::optional<std::string>> optional_string_arg(const json::Value& args,
                                                         std::string_view name) {
    const json::Value* value = args.find(name);
    // Null is taken as absent, so a page may pass null or leave the key out; any other non-string
    // still fails.
    if (value == nullptr || value->is_null()) return std::optional<std::string>();
    auto text = checked_string(*value, name);
    if (!text) return std::unexpected(text.error());
    return std::optional<std::string>(std::move(*text));
}

Expected<std::int64_t> integer_arg(const json::Value& args, std::string_view name, std::int64_t min,
                                   std::int64_t max) {
    auto value = required(args, name);
    if (!value) return std::unexpected(value.error());
    if (!is_whole_in(**value, static_cast<double>(min), static_cast<double>(max))) {
        return fail("argument " + quoted(name) + " must be an integer from " + std::to_string(min) +
                    " to " + std::to_string(max));
    }
    // is_whole_in already proved the number whole, so the cast drops no fraction.
    return static_cast<std::int64_t>((*value)->as_number());
}

Expected<std::vector<std::string>> string_list_arg(const json::Value& args, std::string_view name,
                                                   std::size_t max_items) {
    const std::string must = "argument " + quoted(name) + " must be an array of strings";
    auto items = array_arg(args, name, must, max_items, "items");
    if (!items) return std::unexpected(items.error());
    std::vector<std::string> out;
    out.reserve((*items)->size());
    for (const json::Value& item : **items) {
        // A non-string item reports the array-wide message; a string with a NUL reports
        // checked_string's own message.
        if (!item.is_string()) return fail(must);
        auto text = checked_string(item, name);
        if (!text) return std::unexpected(text.error());
        out.push_back(std::move(*text));
    }
    return out;
}

Expected<std::vector<std::uint8_t>> byte_list_arg(const json::Value& args, std::string_view name,
                                                  std::size_t max_bytes) {
    const std::string must =
        "argument " + quoted(name) + " must be an array of integers from 0 to 255";
    auto items = array_arg(args, name, must, max_bytes, "bytes");
    if (!items) return std::unexpected(items.error());
    std::vector<std::uint8_t> out;
    out.reserve((*items)->size());
    for (const json::Value& item : **items) {
        // The first bad item fails the whole list, so nothing partial is returned.
        if (!is_whole_in(item, 0, 255)) return fail(must);
        out.push_back(static_cast<std::uint8_t>(item.as_number()));
    }
    return out;
}

json::Value any_arg(const json::Value& args, std::string_view name) {
    const json::Value* value = args.find(name);
    // A present null is returned as null too, so callers cannot tell it from an absent key.
    return value == nullptr ? json::Value() : *value;
}

}  // namespace shell::gtk
