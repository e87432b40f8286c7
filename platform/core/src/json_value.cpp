/*
 * Reads typed values out of a JSON value held in a variant, where arrays and objects sit behind
 * shared pointers, and writes a value back out as compact JSON text. The accessors assert the kind
 * before std::get, so callers check is_* first, while find suits callers that do not know the
 * kind. dump walks the tree depth first through dump_value, which hands numbers and strings to
 * dump_number and dump_string, all appending to one output string.
 */
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "shell/core/json.hpp"
#include "utf8.hpp"

namespace shell::json {

bool Value::as_bool() const {
    // With asserts compiled out, a wrong kind makes std::get throw std::bad_variant_access
    // instead.
    assert(is_bool());
    return std::get<bool>(data_);
}

double Value::as_number() const {
    assert(is_number());
    return std::get<double>(data_);
}

const std::string& Value::as_string() const {
    assert(is_string());
    return std::get<std::string>(data_);
}

const Array& Value::as_array() const {
    assert(is_array());
    // The reference points into the shared array and stays valid only while that array is still
    // held.
    return *std::get<std::shared_ptr<Array>>(data_);
}

const Object& Value::as_object() const {
    assert(is_object());
    return *std::get<std::shared_ptr<Object>>(data_);
}

const Value* Value::find(std::string_view key) const {
    // Any non-object, null included, reads as having no key, so a lookup never needs a kind check
    // first.
    if (!is_object()) return nullptr;
    const Object& object = as_object();
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

bool operator==(const Value& a, const Value& b) {
    if (a.data_.index() != b.data_.index()) return false;
    // Comparing data_ directly would compare shared_ptr addresses, so arrays and objects are
    // compared by content, and two separately built equal arrays compare equal.
    if (a.is_array()) return a.as_array() == b.as_array();
    if (a.is_object()) return a.as_object() == b.as_object();
    return a.data_ == b.data_;
}

namespace {

void dump_number(std::string& out, double number) {
    // As page scripts serialize them: no NaN or infinities in JSON.
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char buffer[32];
    std::to_chars_result result{};
    constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
    // Whole numbers below 2^53 fit int64_t exactly and print without fraction or exponent: 3.0
    // gives "3", while 0.5 or 1e300 take the double form.
    if (number == std::trunc(number) && std::fabs(number) < kExactIntegerLimit) {
        // Also turns -0 into "0".
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(number));
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, number);
    }
    out.append(buffer, result.ptr);
}

void dump_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Invalid UTF-8 from the host side must not produce invalid JSON.
    const std::string valid = utf8::sanitize(text);
    std::size_t pos = 0;
    while (pos < valid.size()) {
        const std::size_t start = pos;
        // The decode cannot fail here because sanitize left only valid sequences; it moves pos
        // past the code point, and start keeps where it began.
        const char32_t code_point = *utf8::decode(valid, pos);
        switch (code_point) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Line and paragraph separators end string literals in older script engines.
            case 0x2028: out += "\\u2028"; break;
            case 0x2029: out += "\\u2029"; break;
            default:
                if (code_point < 0x20) {
                    out += "\\u00";
                    out += kHex[code_point >> 4];
                    out += kHex[code_point & 0xF];
                } else {
                    // Everything else, multibyte sequences included, is copied byte for byte.
                    out.append(valid, start, pos - start);
                }
        }
    }
    out += '"';
}

void dump_value(std::string& out, const Value& value) {
    if (value.is_null()) {
        out += "null";
    } else if (value.is_bool()) {
        out += value.as_bool() ? "true" : "false";
    } else if (value.is_number()) {
        dump_number(out, value.as_number());
    } else if (value.is_string()) {
        dump_string(out, value.as_string());
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Value& element : value.as_array()) {
            if (!first) out += ',';
            first = false;
            dump_value(out, element);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.as_object()) {
            if (!first) out += ',';
            first = false;
            dump_string(out, key);
            out += ':';
            dump_value(out, member);
        }
        out += '}';
    }
}

}  // namespace

std::string Value::dump() const {
    std::string out;
    dump_value(out, *this);
    return out;
}

}  // namespace shell::json
