/*
 * Maps a folder name to a path through a fixed table of GLib lookups, and appends the application
 * identifier for the app_ entries. known_folder scans the table in order and returns on the first
 * name that matches. For an unknown name, name_list joins every table name into the error text so
 * the caller can see the valid choices.
 */
#include "known_folder.hpp"

#include <glib.h>

#include <array>

namespace shell::gtk {

namespace {

struct Folder {
    std::string_view name;
    const char* (*path)();  // nullptr when the system names no such folder
    bool for_app = false;   // the application's own folder inside it
};

// Adapts g_get_user_special_dir to the table's argument-free function pointer, with one
// instantiation for each directory.
template <GUserDirectory directory>
const char* special() {
    return g_get_user_special_dir(directory);
}

constexpr std::array kFolders = {
    Folder{"data", g_get_user_data_dir},
    Folder{"cache", g_get_user_cache_dir},
    Folder{"config", g_get_user_config_dir},
    Folder{"home", g_get_home_dir},
    Folder{"desktop", special<G_USER_DIRECTORY_DESKTOP>},
    Folder{"document", special<G_USER_DIRECTORY_DOCUMENTS>},
    Folder{"download", special<G_USER_DIRECTORY_DOWNLOAD>},
    Folder{"music", special<G_USER_DIRECTORY_MUSIC>},
    Folder{"picture", special<G_USER_DIRECTORY_PICTURES>},
    Folder{"video", special<G_USER_DIRECTORY_VIDEOS>},
    Folder{"temp", g_get_tmp_dir},
    Folder{"app_data", g_get_user_data_dir, true},
    Folder{"app_cache", g_get_user_cache_dir, true},
    Folder{"app_config", g_get_user_config_dir, true},
};

std::string name_list() {
    std::string list;
    for (const Folder& folder : kFolders) {
        if (!list.empty()) list += ", ";
        list += folder.name;
    }
    return list;
}

}  // namespace

Expected<std::string> known_folder(std::string_view name, std::string_view identifier) {
    for (const Folder& folder : kFolders) {
        if (folder.name != name) continue;
        const char* base = folder.path();
        // A folder the system leaves unset is reported as an error rather than returned as an
        // empty path.
        if (base == nullptr) return fail("the system names no " + std::string(name) + " folder");
        std::string path = base;
        // The identifier is appended exactly as given: app_config with identifier
        // "com.example.app" gives the config folder followed by "/com.example.app".
        if (folder.for_app) path += "/" + std::string(identifier);
        return path;
    }
    return fail("unknown folder \"" + std::string(name) + "\"; known folders: " + name_list());
}

}  // namespace shell::gtk
