/*
 * Puts a file into the tree's "temp" folder under a name built from a kind, a code or id, a type
 * index and the uid. Its content follows from the name and size alone, so Content can recompute
 * what a download must deliver.
 */
#include "support/WebPlatform.h"

#include <fmt/format.h>

namespace fendrel::test {

std::string WebPlatform::PreparePcb(std::string_view code, int typeIndex) {
    return Prepare(fmt::format("pcb_{}_{}_{}.zip", code, typeIndex + 1, uid_));
}

std::string WebPlatform::PrepareDataSheet(std::string_view code, int typeIndex) {
    // Index 2 gives a zip that keeps the number 3; the others give a .docx numbered typeIndex + 1,
    // e.g. "spec_X_1_9901.docx" for index 0 with uid "9901".
    if (typeIndex == 2) return Prepare(fmt::format("spec_{}_3_{}.zip", code, uid_));
    return Prepare(fmt::format("spec_{}_{}_{}.docx", code, typeIndex + 1, uid_));
}

std::string WebPlatform::PrepareUi(std::string_view code, int typeIndex) {
    return Prepare(fmt::format("ui_{}_{}_{}.zip", code, typeIndex + 1, uid_));
}

std::string WebPlatform::PrepareSoftware(int id) { return Prepare(fmt::format("software_{}_{}.zip", id, uid_)); }

std::string WebPlatform::PrepareBid(int id, int typeIndex) {
    // Index 0 gives a zip without a type number, index 2 a zip numbered 3, and any other a pdf
    // numbered typeIndex + 1.
    if (typeIndex == 0) return Prepare(fmt::format("bid_{}_{}.zip", id, uid_));
    if (typeIndex == 2) return Prepare(fmt::format("bid_{}_3_{}.zip", id, uid_));
    return Prepare(fmt::format("bid_{}_{}_{}.pdf", id, typeIndex + 1, uid_));
}

std::string WebPlatform::PrepareInterview(int id) { return Prepare(fmt::format("interview_{}_{}.zip", id, uid_)); }

std::string WebPlatform::PrepareCertificate(int id) { return Prepare(fmt::format("server_{}_{}.zip", id, uid_)); }

std::string WebPlatform::PrepareSingleFile(std::string_view id, int typeIndex, std::string_view extension) {
    // Here the type index goes into the name as given, not plus one.
    return Prepare(fmt::format("{}_{}_{}.{}", id, typeIndex, uid_, extension));
}

std::string WebPlatform::Prepare(const std::string& name, std::size_t bytes) {
    tree_.Put("temp/" + name, Content(name, bytes));
    return name;
}

std::string WebPlatform::Content(const std::string& name, std::size_t bytes) {
    std::string content = "prepared by the platform: " + name + "\n";
    while (content.size() < bytes) content += static_cast<char>('a' + content.size() % 26);
    return content;
}

}  // namespace fendrel::test
