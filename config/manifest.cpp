/*
 * Assembles the run-time manifest from the compile-time identity constants, the packed frontend
 * assets, the built-in window icon and the capability list. The site URL passed in only shapes the
 * capabilities, where it becomes the remote origin of the link grant.
 */
#include "manifest.hpp"

#include "frontend_assets.hpp"
#include "identity.hpp"
#include "window_icon.hpp"

namespace mivora {

shell::Context make_context(std::string_view site_url) {
    shell::Context context;
    context.identifier = std::string(kIdentifier);
    context.package.product_name = std::string(kProductName);
    context.package.version = {kVersionMajor, kVersionMinor, kVersionPatch};
    context.package.package_name = std::string(kPackageName);
    context.package.description = std::string(kPackageDescription);
    context.pages.install_page_api = true;
    context.pages.freeze_prototypes = false;
    context.capabilities = capabilities(site_url);
    context.assets = frontend_assets();
    context.default_window_icon = window_icon();
    // Empty braces leave the validation mode at its Default value, so the pattern text shown in
    // rejection messages is the default one.
    context.opener_validation = {};  // the opener's default pattern
    return context;
}

}  // namespace mivora
