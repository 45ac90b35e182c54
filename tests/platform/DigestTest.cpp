#include "platform/Digest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

struct KnownAnswer {
    const char* name;
    std::string bytes;
    const char* digest;
};

// The published test vectors; the 448-bit one leaves no room for the length in its first block,
// and a million bytes is more than one read of a file.
const KnownAnswer kKnownAnswers[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

std::string Hex(const Sha256Digest& digest) {
    std::string hex;
    for (std::uint8_t byte : digest) hex += fmt::format("{:02x}", byte);
    return hex;
}

TEST(Sha256, KnownAnswersFromBytesPiecesAndFiles) {
    test::TempDir dir;
    for (const KnownAnswer& c : kKnownAnswers) {
        SCOPED_TRACE(c.name);
        std::string hex;
        EXPECT_EQ(Sha256OfBytes(c.bytes, hex), std::error_code{});
        EXPECT_EQ(hex, c.digest);

        // Pieces that straddle the 64-byte blocks give the same digest as the whole.
        Sha256 pieces;
        for (std::size_t at = 0, step = 1; at < c.bytes.size(); at += step, step = step * 3 + 7)
            pieces.Add(std::string_view(c.bytes).substr(at, step));
        Sha256Digest digest{};
        EXPECT_EQ(pieces.Finish(digest), std::error_code{});
        EXPECT_EQ(Hex(digest), c.digest);

        const std::string path = dir / (std::string(c.name) + ".bin");
        test::WriteFile(path, c.bytes);
        hex.clear();
        EXPECT_EQ(Sha256OfFile(path, hex), std::error_code{});
        EXPECT_EQ(hex, c.digest);
    }
}

TEST(Sha256, AFileThatCannotBeReadIsAFailureWithItsCause) {
    test::TempDir dir;
    std::string hex = "untouched";
    for (const std::string& path : {dir / "missing.exe", dir.path()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Sha256OfFile(path, hex));
        EXPECT_EQ(hex, "untouched");
    }
}

}  // namespace
}  // namespace fendrel::platform
