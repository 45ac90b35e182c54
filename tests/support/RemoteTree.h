#pragma once
// The files of a real FTP server's home folder as the server sees them: paths are given in
// UTF-8 and every component is stored in GBK bytes on disk, like the company's servers keep
// them. Tests seed the tree before a run and read it afterwards.
//
//     RemoteTree tree(server.HomeOf("docs"));
//     tree.Put("temp/图纸_1.pdf", "bytes");
//     EXPECT_EQ(tree.Names("pcb"), (std::vector<std::string>{"AB_1_9901.zip"}));
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::test {

class RemoteTree {
public:
    explicit RemoteTree(std::string home) : home_(std::move(home)) {}

    /// The path on disk of a UTF-8 path below the home folder ("" is the home folder).
    std::string DiskPath(std::string_view utf8Path) const;
    /// Writes a file, creating its folders.
    void Put(std::string_view utf8Path, const std::string& bytes) const;
    void MakeFolder(std::string_view utf8Path) const;
    /// The file's bytes; nullopt when there is no such file.
    std::optional<std::string> Get(std::string_view utf8Path) const;
    bool Exists(std::string_view utf8Path) const;
    /// The names in a folder, in UTF-8, sorted; names that are not GBK are shown as "?bytes".
    std::vector<std::string> Names(std::string_view utf8Folder) const;

private:
    std::string home_;
};

}  // namespace fendrel::test
