/*
 * Builds and recognises URLs of the private app-local origin. Recognition goes through origin_of,
 * so the path, query and letter case after the host do not matter.
 */
#include "shell/core/app_local.hpp"

#include "shell/core/capability.hpp"

namespace shell {

std::string app_local_url(std::string_view relative_path) {
    if (relative_path.starts_with('/')) relative_path.remove_prefix(1);
    std::string url;
    // The extra 4 covers the "://" separator and the "/" after the host.
    url.reserve(kAppLocalScheme.size() + kAppLocalHost.size() + 4 + relative_path.size());
    url.append(kAppLocalScheme).append("://").append(kAppLocalHost).append("/").append(relative_path);
    return url;
}

bool is_app_local_url(std::string_view url) {
    std::string app_local_origin;
    app_local_origin.append(kAppLocalScheme).append("://").append(kAppLocalHost);
    return origin_of(url) == app_local_origin;
}

}  // namespace shell
