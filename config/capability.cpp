#include "manifest.hpp"

namespace mivora {

std::vector<shell::Capability> capabilities(std::string_view site_url) {
    shell::Capability local;
    local.identifier = "default";
    local.windows = {"main", "splash"};
    local.app_local = true;
    local.permissions = {"app:default",       "event:default",  "image:default",
                         "path:default",      "resources:default", "webview:default",
                         "window:default",    "shell:default",  "window.show",
                         "window.hide",       "window.close",   "window.set_focus"};

    // Out-of-scope links of the site go to the default browser through shell.open; the
    // grant is for the site's exact origin only, never for the sign-in providers.
    shell::Capability site;
    site.identifier = "site-links";
    site.windows = {"main"};
    site.remote_origins = {shell::origin_of(site_url)};
    site.permissions = {"shell.open"};

    return {local, site};
}

}  // namespace mivora
