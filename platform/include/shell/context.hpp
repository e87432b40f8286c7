#pragma once

#include <span>
#include <string>
#include <vector>

#include "shell/core/asset_table.hpp"
#include "shell/core/capability.hpp"
#include "shell/core/open_url.hpp"
#include "shell/types.hpp"

namespace shell {

struct SemVer {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;

    std::string to_string() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }
};

struct PackageInfo {
    std::string product_name;
    SemVer version;
    std::string package_name;
    std::string description;
};

// How the host treats the pages its windows load.
struct PageSettings {
    bool install_page_api = true;
    bool freeze_prototypes = false;
};

// The run-time form of an application's manifest, handed to the builder once.
struct Context {
    std::string identifier;  // names the per-user data folder
    PackageInfo package;
    PageSettings pages;
    std::vector<Capability> capabilities;
    std::span<const AssetEntry> assets;
    IconPixels default_window_icon;
    OpenValidation opener_validation;
};

}  // namespace shell
