#pragma once

#include <string_view>

namespace mivora {

// The site's Arcade page. A build setting: the release and the local-site builds differ
// only in this constant.
extern const std::string_view kSiteUrl;

}  // namespace mivora
