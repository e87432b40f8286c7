#pragma once

#include <expected>
#include <string>
#include <utility>

namespace shell {

// A failure with a message meant for a person (or for a page's rejected promise).
struct Error {
    std::string message;
};

template <class T>
using Expected = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected<Error>(Error{std::move(message)});
}

}  // namespace shell
