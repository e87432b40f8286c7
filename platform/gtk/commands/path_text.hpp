#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell::gtk::path_text {

// POSIX path texts, worked on as text only: nothing here looks at the file system.

bool is_absolute(std::string_view path);

// Folds "." and "..", collapses repeated separators and keeps one trailing separator.
// An empty text, or one that folds away completely, is ".".
std::string normalize(std::string_view path);

// The non-empty parts joined by "/" and normalised; "." when nothing is left.
std::string join(std::span<const std::string> parts);

// An absolute path: the parts taken right to left until one is absolute, on top of `cwd`
// when none is. Normalised, without a trailing separator.
std::string resolve(std::span<const std::string> parts, std::string_view cwd);

// The path without its last component: "/a/b" -> "/a", "a" -> ".", "/a" -> "/".
std::string dirname(std::string_view path);

// The last component, trailing separators ignored; "/" -> "". When `ext` is given and the
// component ends with it (and is longer than it), the ending is cut off.
std::string basename(std::string_view path, std::string_view ext = {});

// The last component's ending from its last "." on; "" when the only "." leads the name.
std::string extname(std::string_view path);

}  // namespace shell::gtk::path_text
