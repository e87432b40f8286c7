/*
 * Takes kSiteUrl from the build's MIVORA_SITE_URL macro; without the macro compilation stops.
 */
#include "site_url.hpp"

#ifndef MIVORA_SITE_URL
#error "MIVORA_SITE_URL must be set by the build"
#endif

namespace mivora {

const std::string_view kSiteUrl = MIVORA_SITE_URL;

}  // namespace mivora
