#pragma once
// The site data file that the build embeds into the program.
#include <string_view>

namespace fendrel {
std::string_view EmbeddedSiteText();
std::string_view EmbeddedSiteName();
}  // namespace fendrel
