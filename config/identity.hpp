/*
 * Compile-time name, identifier, package text and version numbers of the application; make_context
 * copies them into the run-time manifest as owned strings and a version triple.
 */
#pragma once

#include <string_view>

namespace mivora {

inline constexpr std::string_view kProductName = "Mivora Arcade";
inline constexpr std::string_view kIdentifier = "kwo.mivora.desktop";
inline constexpr std::string_view kPackageName = "mivora-kwo-desktop";
inline constexpr std::string_view kPackageDescription = "Mivora Arcade desktop client";
inline constexpr unsigned kVersionMajor = 0;
inline constexpr unsigned kVersionMinor = 7;
inline constexpr unsigned kVersionPatch = 0;

}  // namespace mivora
