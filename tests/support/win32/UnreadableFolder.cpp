#include "support/UnreadableFolder.h"

#include <filesystem>
#include <system_error>

namespace fendrel::test {

bool UnreadableFolder::Possible() { return false; }

UnreadableFolder::UnreadableFolder(const std::string& folder, const std::string&) : folder_(folder) {}

UnreadableFolder::~UnreadableFolder() = default;

// Only a folder that is gone cannot be read here.
bool UnreadableFolder::Holds() const {
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::path(std::u8string(folder_.begin(), folder_.end())), error);
}

}  // namespace fendrel::test
