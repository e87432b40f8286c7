/*
 * Creates the web context from per-application folders under the user's data and cache
 * directories, after rejecting identifiers that cannot serve as a single folder name. One website
 * data manager receives both base folders, plus cookie storage in an SQLite file inside the data
 * folder, and the context is built on top of it.
 */
#include "web_data.hpp"

#include <glib/gstdio.h>

namespace shell::gtk {

namespace {

Expected<std::string> ensure_folder(const char* parent, const std::string& name) {
    GCharPtr path(g_build_filename(parent, name.c_str(), nullptr));
    // Mode 0700 limits new folders to the user. Folders that already exist count as success.
    if (g_mkdir_with_parents(path.get(), 0700) != 0)
        return fail(std::string("cannot create the folder ") + path.get());
    return std::string(path.get());
}

}  // namespace

Expected<GObjectPtr<WebKitWebContext>> create_web_context(const std::string& identifier) {
    // An identifier such as "a/b" would nest folders, and ".." would climb out of the parent, so
    // both are rejected.
    if (identifier.empty() || identifier.find('/') != std::string::npos || identifier == "." ||
        identifier == "..")
        return fail("the application identifier cannot name a folder: " + identifier);
    auto data = ensure_folder(g_get_user_data_dir(), identifier);
    if (!data) return std::unexpected(data.error());
    auto cache = ensure_folder(g_get_user_cache_dir(), identifier);
    if (!cache) return std::unexpected(cache.error());

    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
        WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
                                                 "base-data-directory", data->c_str(),
                                                 "base-cache-directory", cache->c_str(), nullptr)));
    GCharPtr cookies(g_build_filename(data->c_str(), "cookies.sqlite", nullptr));
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager.get()), cookies.get(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    return GObjectPtr<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));
}

}  // namespace shell::gtk
