#pragma once
// The release the program names (window header and --version). PLK_VERSION is
// the project's version from the top-level CMakeLists.txt, its one home.
#ifndef PLK_VERSION
#error "PLK_VERSION comes from the build (app/CMakeLists.txt)"
#endif

namespace plk {

inline constexpr const char* kReleaseText = "Release " PLK_VERSION;

}  // namespace plk
