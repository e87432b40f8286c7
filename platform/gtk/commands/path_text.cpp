/*
 * Performs POSIX-style path operations on '/'-separated text without touching the file system.
 * normalize is the core: join and resolve assemble a string and pass it through normalize, while
 * dirname, basename and extname work from the last component after trailing slashes are stripped.
 */
#include "path_text.hpp"

#include <vector>

namespace shell::gtk::path_text {

namespace {

// The path with its trailing separators removed, keeping a lone root.
std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// The final name once trailing slashes are removed, and empty for the root: "a/b/" gives "b".
std::string_view last_component(std::string_view path) {
    path = without_trailing_slashes(path);
    if (path == "/") return {};
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// Collapses repeated slashes and "." and ".." steps: "a/./b/../c/" becomes "a/c/", "/../x" becomes
// "/x", and "../a/.." becomes "..".
std::string normalize(std::string_view path) {
    if (path.empty()) return ".";
    const bool absolute = is_absolute(path);
    const bool trailing = path.back() == '/';

    std::vector<std::string_view> kept;
    std::size_t start = 0;
    // The condition start <= size makes the loop also visit the part after the last slash, even
    // when that part is empty.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..") kept.pop_back();
            // Above the root there is nothing; a relative path keeps the step up.
            else if (!absolute)
                kept.push_back(part);
            continue;
        }
        kept.push_back(part);
    }

    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
    // When every step cancels out, as in "a/..", the result is "."; with a trailing slash, "a/../"
    // becomes "./".
    if (out.empty()) out = ".";
    if (trailing && out != "/") out += '/';
    return out;
}

std::string join(std::span<const std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        // Empty parts add no separator, and a later absolute part does not restart the path: ["a",
        // "/b"] joins to "a//b", which normalizes to "a/b".
        if (part.empty()) continue;
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return normalize(joined);
}

std::string resolve(std::span<const std::string> parts, std::string_view cwd) {
    std::string combined;
    // Walks from the right, prepending parts until the result is absolute: ["/a", "b", "/c", "d"]
    // stops at "/c" and gives "/c/d".
    for (auto it = parts.rbegin(); it != parts.rend() && !is_absolute(combined); ++it) {
        if (it->empty()) continue;
        combined = combined.empty() ? *it : *it + "/" + combined;
    }
    if (!is_absolute(combined)) {
        combined = combined.empty() ? std::string(cwd) : std::string(cwd) + "/" + combined;
    }
    // A relative working directory cannot make the result absolute; anchor it at the root.
    if (!is_absolute(combined)) combined.insert(0, "/");
    // Unlike normalize, resolve strips trailing slashes, keeping only a lone root.
    return std::string(without_trailing_slashes(normalize(combined)));
}

std::string dirname(std::string_view path) {
    // "/a/b/" gives "/a", "a//b" gives "a", "/a" gives "/" and "a" gives ".".
    path = without_trailing_slashes(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    std::string_view parent = without_trailing_slashes(path.substr(0, slash + 1));
    return parent.empty() ? "/" : std::string(parent);
}

std::string basename(std::string_view path, std::string_view ext) {
    std::string_view name = last_component(path);
    // The ending is removed only when something is left: basename("x.txt", ".txt") is "x", but
    // basename(".txt", ".txt") stays ".txt".
    if (!ext.empty() && name.size() > ext.size() && name.ends_with(ext))
        name.remove_suffix(ext.size());
    return std::string(name);
}

std::string extname(std::string_view path) {
    const std::string_view name = last_component(path);
    const std::size_t dot = name.rfind('.');
    // A name whose only dot leads it, such as ".bashrc", has no extension, while "a.tar.gz" gives
    // ".gz".
    if (dot == std::string_view::npos || dot == 0) return "";
    // ".." is a step up, not a name with an ending.
    if (name == "..") return "";
    return std::string(name.substr(dot));
}

}  // namespace shell::gtk::path_text
