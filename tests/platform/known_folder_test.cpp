// GLib reads the XDG settings once per process, so this test's main sets them up first.
#include "known_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace shell::gtk {
namespace {

// A function-local static, so main can fill it in before the tests run and the tests read the same
// path.
fs::path& root() {
    static fs::path path;
    return path;
}

std::string under_root(const std::string& name) { return (root() / name).string(); }

TEST(KnownFolder, AnswersFromTheXdgSettings) {
    struct Case {
        std::string name;
        std::string expected;
    };
    // Every expected path follows from prepare_environment: the base folders come from the
    // variables set there, temp from TMPDIR, the user folders from user-dirs.dirs with $HOME
    // expanded, and app_* from the base folder plus the identifier.
    const std::vector<Case> cases = {
        {"home", under_root("home")},
        {"data", under_root("data")},
        {"cache", under_root("cache")},
        {"config", under_root("config")},
        {"temp", under_root("tmp")},
        {"desktop", under_root("home") + "/On the desk"},
        {"document", under_root("home") + "/Papers"},
        {"download", under_root("home") + "/Incoming"},
        {"music", under_root("home") + "/Tunes"},
        {"picture", under_root("home") + "/Photos"},
        {"app_data", under_root("data") + "/org.example.probe"},
        {"app_cache", under_root("cache") + "/org.example.probe"},
        {"app_config", under_root("config") + "/org.example.probe"},
    };
    for (const auto& [name, expected] : cases) {
        auto folder = known_folder(name, "org.example.probe");
        ASSERT_TRUE(folder) << name << ": " << folder.error().message;
        EXPECT_EQ(*folder, expected) << name;
    }
}

TEST(KnownFolder, RefusesAFolderTheSystemDoesNotName) {
    // Video is a recognised name that the user-dirs file leaves unset, so its message differs from
    // the unknown-name message.
    auto folder = known_folder("video", "org.example.probe");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message, "the system names no video folder");
}

TEST(KnownFolder, RefusesUnknownNames) {
    // Names match exactly and case-sensitively, so a plural, an upper-case name or a bare "app_"
    // prefix is unknown; the message lists every accepted name in a fixed order.
    for (const char* name : {"", "videos", "app_home", "DATA", "app_"}) {
        auto folder = known_folder(name, "org.example.probe");
        ASSERT_FALSE(folder) << name;
        EXPECT_EQ(folder.error().message,
                  "unknown folder \"" + std::string(name) +
                      "\"; known folders: data, cache, config, home, desktop, document, "
                      "download, music, picture, video, temp, app_data, app_cache, app_config");
    }
}

void prepare_environment() {
    std::string pattern = (fs::temp_directory_path() / "known-folder-XXXXXX").string();
    // It runs outside any test, so it throws instead of using a gtest assertion.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root() = pattern;
    for (const char* name : {"home", "data", "cache", "config", "tmp"})
        fs::create_directory(root() / name);
    // The values are set with overwrite on, so they replace whatever the invoking shell had.
    setenv("HOME", under_root("home").c_str(), 1);
    setenv("XDG_DATA_HOME", under_root("data").c_str(), 1);
    setenv("XDG_CACHE_HOME", under_root("cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", under_root("config").c_str(), 1);
    setenv("TMPDIR", under_root("tmp").c_str(), 1);
    // No line for the videos folder: the system names none.
    std::ofstream(root() / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/On the desk\"\n"
                                                           "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
                                                           "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n"
                                                           "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
                                                           "XDG_PICTURES_DIR=\"$HOME/Photos\"\n";
}

}  // namespace
}  // namespace shell::gtk

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest runs first so gtest removes its own flags from argv; the environment is then
    // in place before the first test asks GLib.
    shell::gtk::prepare_environment();
    const int result = RUN_ALL_TESTS();
    // The temporary tree is removed whatever the result, and the result becomes the exit code.
    fs::remove_all(shell::gtk::root());
    return result;
}
