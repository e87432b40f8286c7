#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/error.hpp"

namespace shell::json {

class Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

// A JSON value as exchanged with pages. Numbers are doubles, as in page scripts.
class Value {
public:
    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(double d) : data_(d) {}
    Value(int i) : data_(static_cast<double>(i)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) : data_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : data_(std::make_shared<Object>(std::move(o))) {}

    bool is_null() const { return std::holds_alternative<std::monostate>(data_); }
    bool is_bool() const { return std::holds_alternative<bool>(data_); }
    bool is_number() const { return std::holds_alternative<double>(data_); }
    bool is_string() const { return std::holds_alternative<std::string>(data_); }
    bool is_array() const { return std::holds_alternative<std::shared_ptr<Array>>(data_); }
    bool is_object() const { return std::holds_alternative<std::shared_ptr<Object>>(data_); }

    // Accessors; calling one of the wrong kind is a programming error (asserts).
    bool as_bool() const;
    double as_number() const;
    const std::string& as_string() const;
    const Array& as_array() const;
    const Object& as_object() const;

    // Member of an object, or nullptr when this is not an object or has no such member.
    const Value* find(std::string_view key) const;

    // Compact serialization (no spaces), strings escaped as JSON requires.
    std::string dump() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        data_;
};

// Deep comparison: same kind and same content (numbers compared as doubles).
bool operator==(const Value& a, const Value& b);

// Strict RFC 8259 parser. Rejects trailing garbage, invalid UTF-8, lone surrogates
// and nesting deeper than max_depth.
Expected<Value> parse(std::string_view text, std::size_t max_depth = 64);

}  // namespace shell::json
