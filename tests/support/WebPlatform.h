#pragma once
// Plays the company's web platform for the download tests: when a user asks the platform for a
// document, it puts the file into the document server's "/temp" under the name both sides agree
// on. A test prepares the files first and then runs the download like the user would.
//
//     WebPlatform platform(RemoteTree(server.HomeOf()), "9901");
//     std::string name = platform.PrepareSoftware(15);   // temp/software_15_9901.zip
//     ... run operation 18 with code 15 ...
//     EXPECT_EQ(ReadFile(output / name), platform.Content(name));
#include <string>
#include <string_view>

#include "support/RemoteTree.h"

namespace fendrel::test {

class WebPlatform {
public:
    WebPlatform(RemoteTree tree, std::string uid) : tree_(std::move(tree)), uid_(std::move(uid)) {}

    // Each returns the name of the prepared file in "/temp". Type indexes are the zero-based
    // items of the window's type selector.
    std::string PreparePcb(std::string_view materialCode, int typeIndex);
    std::string PrepareDataSheet(std::string_view materialCode, int typeIndex);
    std::string PrepareUi(std::string_view materialCode, int typeIndex);
    std::string PrepareSoftware(int id);
    std::string PrepareBid(int id, int typeIndex);
    std::string PrepareInterview(int id);
    std::string PrepareCertificate(int id);
    std::string PrepareSingleFile(std::string_view id, int typeIndex, std::string_view extension);

    /// Any file in "/temp", for names outside the agreed ones.
    std::string Prepare(const std::string& name, std::size_t bytes = 0);

    /// What the platform wrote into the file of that name.
    static std::string Content(const std::string& name, std::size_t bytes = 0);
    const RemoteTree& Tree() const { return tree_; }

private:
    RemoteTree tree_;
    std::string uid_;
};

}  // namespace fendrel::test
