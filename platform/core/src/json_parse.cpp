/*
 * Recursive-descent JSON parser behind json::parse. A Parser holds the text, a byte cursor and the
 * depth limit. parse_document reads one value and then allows only whitespace up to the end.
 * parse_value dispatches on the first byte to the object, array, string, literal and number
 * readers, and each reader leaves the cursor just past what it consumed. Errors report the
 * cursor's byte offset at the point of failure, and containers pass depth + 1 to their children,
 * so the limit counts nesting levels rather than values.
 */
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "shell/core/json.hpp"
#include "hex.hpp"
#include "utf8.hpp"

namespace shell::json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Parser {
public:
    Parser(std::string_view text, std::size_t max_depth) : text_(text), max_depth_(max_depth) {}

    Expected<Value> parse_document() {
        skip_whitespace();
        auto value = parse_value(0);
        if (!value) return value;
        skip_whitespace();
        // For "1 2", the number ends at byte 1, the space is skipped, and the parse fails here at
        // byte 2.
        if (pos_ != text_.size()) return error("unexpected text after the value");
        return value;
    }

private:
    std::unexpected<Error> error(std::string_view what) const {
        return fail("Invalid JSON at byte " + std::to_string(pos_) + ": " + std::string(what));
    }

    bool at_end() const { return pos_ >= text_.size(); }
    // There is no bounds check here; every caller tests at_end first.
    char peek() const { return text_[pos_]; }

    void skip_whitespace() {
        // Only the four whitespace bytes JSON allows are skipped; a form feed is an error.
        while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++pos_;
        }
    }

    bool consume_literal(std::string_view literal) {
        // substr clamps at the end of the text, so a truncated "tru" compares unequal instead of
        // reading past the end.
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }

    Expected<Value> parse_value(std::size_t depth) {
        if (at_end()) return error("unexpected end of text");
        switch (peek()) {
            case '{': return parse_object(depth);
            case '[': return parse_array(depth);
            case '"': {
                auto text = parse_string();
                if (!text) return std::unexpected(text.error());
                return Value(std::move(*text));
            }
            case 't':
                if (consume_literal("true")) return Value(true);
                break;
            case 'f':
                if (consume_literal("false")) return Value(false);
                break;
            case 'n':
                if (consume_literal("null")) return Value(nullptr);
                break;
            default:
                if (peek() == '-' || is_digit(peek())) return parse_number();
        }
        // A literal that does not match falls through to here; "nul" fails with this error.
        return error("unexpected character");
    }

    Expected<void> enter_container(std::size_t depth) {
        // The outermost container has depth 0. With the default limit of 64, 64 nested arrays pass
        // and the 65th opening bracket fails.
        if (depth >= max_depth_) {
            return error("nesting deeper than " + std::to_string(max_depth_) + " levels");
        }
        // The opener is stepped over only after the depth check, so a depth error points at that
        // bracket.
        ++pos_;
        skip_whitespace();
        return {};
    }

    Expected<Value> parse_array(std::size_t depth) {
        if (auto entered = enter_container(depth); !entered) return std::unexpected(entered.error());
        Array array;
        // An empty container is accepted only right after the opener. "[1,]" fails because
        // parse_value then meets the ']'.
        if (!at_end() && peek() == ']') {
            ++pos_;
            return Value(std::move(array));
        }
        while (true) {
            auto element = parse_value(depth + 1);
            if (!element) return element;
            array.push_back(std::move(*element));
            skip_whitespace();
            if (at_end()) return error("unterminated array");
            if (peek() == ']') {
                ++pos_;
                return Value(std::move(array));
            }
            if (peek() != ',') return error("expected ',' or ']'");
            ++pos_;
            skip_whitespace();
        }
    }

    Expected<Value> parse_object(std::size_t depth) {
        if (auto entered = enter_container(depth); !entered) return std::unexpected(entered.error());
        Object object;
        if (!at_end() && peek() == '}') {
            ++pos_;
            return Value(std::move(object));
        }
        while (true) {
            // Member names must be strings, so {a:1} fails here.
            if (at_end() || peek() != '"') return error("expected a member name");
            auto name = parse_string();
            if (!name) return std::unexpected(name.error());
            skip_whitespace();
            if (at_end() || peek() != ':') return error("expected ':'");
            ++pos_;
            skip_whitespace();
            auto member = parse_value(depth + 1);
            if (!member) return member;
            // Duplicate names would let two readers see two different messages.
            if (!object.emplace(std::move(*name), std::move(*member)).second) {
                // The offset in this error lies just past the duplicate's value, not at its name.
                return error("duplicate member name");
            }
            skip_whitespace();
            if (at_end()) return error("unterminated object");
            if (peek() == '}') {
                ++pos_;
                return Value(std::move(object));
            }
            if (peek() != ',') return error("expected ',' or '}'");
            ++pos_;
            skip_whitespace();
        }
    }

    std::optional<char32_t> parse_hex4() {
        // pos_ never exceeds the text size when this runs, so the subtraction cannot wrap.
        if (text_.size() - pos_ < 4) return std::nullopt;
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const auto digit = hex_digit_value(text_[pos_ + static_cast<std::size_t>(i)]);
            if (!digit) return std::nullopt;
            // Each digit value fills the next four bits, most significant first.
            unit = (unit << 4) | *digit;
        }
        pos_ += 4;
        return unit;
    }

    // After "\u": one escaped code point, joining a surrogate pair.
    Expected<char32_t> parse_unicode_escape() {
        const auto unit = parse_hex4();
        if (!unit) return error("invalid \\u escape");
        // A low surrogate is valid only after a high one, so one that arrives first is an error.
        if (*unit >= 0xDC00 && *unit <= 0xDFFF) return error("lone low surrogate");
        if (*unit < 0xD800 || *unit > 0xDBFF) return *unit;
        if (!consume_literal("\\u")) return error("lone high surrogate");
        const auto low = parse_hex4();
        if (!low) return error("invalid \\u escape");
        if (*low < 0xDC00 || *low > 0xDFFF) return error("lone high surrogate");
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    }

    Expected<std::string> parse_string() {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (at_end()) return error("unterminated string");
            const char c = peek();
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Raw bytes below 0x20, such as a literal tab or newline, must be escaped.
            if (static_cast<unsigned char>(c) < 0x20) return error("control character in string");
            if (c != '\\') {
                const std::size_t start = pos_;
                // decode advances pos_ over one encoded character. On failure the cursor is reset,
                // so the error names that character's first byte.
                if (!utf8::decode(text_, pos_)) {
                    pos_ = start;
                    return error("invalid UTF-8");
                }
                // Valid characters are copied as their original bytes.
                out.append(text_, start, pos_ - start);
                continue;
            }
            ++pos_;
            if (at_end()) return error("unterminated string");
            const char escape = text_[pos_++];
            switch (escape) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    const auto code_point = parse_unicode_escape();
                    if (!code_point) return std::unexpected(code_point.error());
                    // Escaped code points are stored as UTF-8, so the result holds no escapes.
                    utf8::append(out, *code_point);
                    break;
                }
                default: return error("invalid escape");
            }
        }
    }

    std::size_t skip_digits() {
        const std::size_t start = pos_;
        while (!at_end() && is_digit(peek())) ++pos_;
        return pos_ - start;
    }

    Expected<Value> parse_number() {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        if (at_end() || !is_digit(peek())) return error("invalid number");
        // A leading zero takes no further integer digits. In "01" the number stops after the 0,
        // and the 1 then fails in the caller.
        if (peek() == '0') {
            ++pos_;
        } else {
            skip_digits();
        }
        if (!at_end() && peek() == '.') {
            ++pos_;
            // A fraction or an exponent needs at least one digit, so "1." and "1e" are invalid.
            if (skip_digits() == 0) return error("invalid number");
        }
        if (!at_end() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
            if (skip_digits() == 0) return error("invalid number");
        }
        double number = 0;
        // from_chars gets exactly the span scanned above. "1e400" fails as out of range rather
        // than becoming infinity.
        const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, number);
        if (ec == std::errc::result_out_of_range) return error("number out of range");
        // If from_chars stops short of the scanned end, the number is reported as invalid.
        if (ec != std::errc() || end != text_.data() + pos_) return error("invalid number");
        return Value(number);
    }

    std::string_view text_;
    std::size_t max_depth_;
    // pos_ is the only state that changes, and parse builds a fresh Parser for each call.
    std::size_t pos_ = 0;
};

}  // namespace

Expected<Value> parse(std::string_view text, std::size_t max_depth) {
    return Parser(text, max_depth).parse_document();
}

}  // namespace shell::json
