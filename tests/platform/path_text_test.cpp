/*
 * Table-driven tests for path_text, a set of pure string functions on slash-separated paths:
 * normalize, join, resolve, dirname, basename, extname and is_absolute. Each table pairs an input
 * with the exact expected text, and the failure message names the input. resolve takes the working
 * directory as an argument, so no test depends on the process's real directory.
 */
#include "path_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell::gtk::path_text {
namespace {

struct OneCase {
    std::string input;
    std::string expected;
};

struct ListCase {
    std::vector<std::string> parts;
    std::string expected;
};

// Rules pinned here: empty gives ".", a trailing slash survives, ".." above the root of an
// absolute path vanishes but piles up on a relative one, and "..b" is an ordinary name.
TEST(PathText, Normalize) {
    const std::vector<OneCase> cases = {
        {"", "."},
        {".", "."},
        {"./", "./"},
        {"/", "/"},
        {"//", "/"},
        {"a/b/c", "a/b/c"},
        {"a//b///c", "a/b/c"},
        {"/a/./b/../c", "/a/c"},
        {"a/..", "."},
        {"a/../", "./"},
        {"../a", "../a"},
        {"../../a/../b", "../../b"},
        {"/../a", "/a"},
        {"/a/b/", "/a/b/"},
        {"a/b/../../..", ".."},
        {"./a/./b/.", "a/b"},
        {"/a/..b/c", "/a/..b/c"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(normalize(input), expected) << input;
}

TEST(PathText, Join) {
    // Parts are joined with slashes, empty ones skipped, then normalized; a later absolute part
    // does not restart the path, so {"a", "/b"} gives "a/b".
    const std::vector<ListCase> cases = {
        {{}, "."},
        {{""}, "."},
        {{"a", "b", "c"}, "a/b/c"},
        {{"a", "", "b"}, "a/b"},
        {{"/a", "b", "../c"}, "/a/c"},
        {{"a/", "/b"}, "a/b"},
        {{"a", "/b"}, "a/b"},
        {{"a", "..", ".."}, ".."},
        {{"/", ".."}, "/"},
        {{"a", "b/"}, "a/b/"},
    };
    for (const auto& [parts, expected] : cases) EXPECT_EQ(join(parts), expected) << expected;
}

TEST(PathText, Resolve) {
    // Parts are taken so that the last absolute one restarts the path, relative ones append to the
    // working directory, and the result loses any trailing slash; three ".." from /work/dir stop
    // at "/".
    const std::vector<ListCase> cases = {
        {{}, "/work/dir"},         {{"a"}, "/work/dir/a"},         {{"a", "b/"}, "/work/dir/a/b"},
        {{"/x", "y"}, "/x/y"},     {{"/x", "/y", "z"}, "/y/z"},    {{"a", "/b", "../c"}, "/c"},
        {{"..", "..", ".."}, "/"}, {{"", "a", ""}, "/work/dir/a"}, {{"/"}, "/"},
    };
    for (const auto& [parts, expected] : cases)
        EXPECT_EQ(resolve(parts, "/work/dir"), expected) << expected;
}

TEST(PathText, ResolveAnchorsARelativeWorkingDirectoryAtTheRoot) {
    const std::vector<std::string> parts = {"a"};
    // A relative working directory is placed under the root, giving "/rel/a".
    EXPECT_EQ(resolve(parts, "rel"), "/rel/a");
}

TEST(PathText, Dirname) {
    // Trailing and repeated slashes are ignored before the last component is removed, so "/a/b/"
    // gives "/a"; a single relative name gives ".".
    const std::vector<OneCase> cases = {
        {"", "."},      {"a", "."},      {"/", "/"},      {"/a", "/"},
        {"//a", "/"},   {"/a/b", "/a"},  {"/a/b/", "/a"}, {"a/b", "a"},
        {"a/b//", "a"}, {"/a//b", "/a"}, {"..", "."},     {"../a", ".."},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(dirname(input), expected) << input;
}

TEST(PathText, Basename) {
    struct Case {
        std::string path;
        std::string ext;
        std::string expected;
    };
    // The suffix is removed only when it ends the last component and leaves something before it;
    // "/a/.txt" stays whole, and "txt" without the dot leaves "b.".
    const std::vector<Case> cases = {
        {"", "", ""},
        {"/", "", ""},
        {"a", "", "a"},
        {"/a/b.txt", "", "b.txt"},
        {"/a/b.txt/", "", "b.txt"},
        {"/a/b.txt", ".txt", "b"},
        {"/a/b.txt", "txt", "b."},
        {"/a/b.txt", ".png", "b.txt"},
        {"/a/.txt", ".txt", ".txt"},
        {"a.tar.gz", ".gz", "a.tar"},
    };
    for (const auto& [path, ext, expected] : cases)
        EXPECT_EQ(basename(path, ext), expected) << path << " " << ext;
}

TEST(PathText, Extname) {
    // A leading dot alone does not start an extension, so ".bashrc", "." and ".." have none; a
    // trailing dot, as in "a.." or "a.", yields ".".
    const std::vector<OneCase> cases = {
        {"", ""},          {"a", ""},      {"a.txt", ".txt"}, {"a.tar.gz", ".gz"},
        {".bashrc", ""},   {".a.b", ".b"}, {"a.", "."},       {"/a.b/c", ""},
        {"/a/b.c/", ".c"}, {"..", ""},     {".", ""},         {"a..", "."},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(extname(input), expected) << input;
}

TEST(PathText, IsAbsolute) {
    EXPECT_TRUE(is_absolute("/"));
    EXPECT_TRUE(is_absolute("/a/b"));
    EXPECT_FALSE(is_absolute(""));
    EXPECT_FALSE(is_absolute("a/b"));
    EXPECT_FALSE(is_absolute("./a"));
    // Only a leading slash counts, so a drive-letter path is relative.
    EXPECT_FALSE(is_absolute("C:\\Windows"));
}

}  // namespace
}  // namespace shell::gtk::path_text
