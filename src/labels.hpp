/*
 * Window labels that the window builders, the reveal code and window lookups must agree on.
 */
#pragma once

#include <string_view>

namespace mivora {

inline constexpr std::string_view kMainLabel = "main";
inline constexpr std::string_view kSplashLabel = "splash";

}  // namespace mivora
