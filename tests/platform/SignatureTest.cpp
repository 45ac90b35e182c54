/*
 * Tests file-signature checking and the P-256 key and DER signature readers beneath it, each as a
 * table of cases under SCOPED_TRACE so a failure names its case. Keys and signatures come from
 * test::SigningKey. The split the tests hold to: a signature that does not match gives an Invalid
 * verdict with no error, while a program or key that cannot be read gives an error, with Invalid
 * as the verdict too.
 */
#include "platform/Signature.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/P256.h"
#include "support/SigningKey.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

const std::string kProgram = "the published program\n";

// Both outputs of one check: the error says whether checking could be done at all, the verdict
// whether the signature holds.
struct Verdict {
    std::error_code error;
    SignatureVerdict verdict;
};

Verdict Verify(const std::string& path, const std::string& signature, const std::string& key) {
    // Value-initialized, so the verdict has a defined value even when the call fails before
    // setting it.
    Verdict v{};
    v.error = VerifyFileSignature(path, signature, key, v.verdict);
    return v;
}

TEST(Signature, OnlyTheKeysSignatureOfTheseVeryBytesHolds) {
    test::TempDir dir;
    test::SigningKey publisher, stranger;
    const std::string key = publisher.PublicKeyDer();
    const std::string signature = publisher.Sign(kProgram);
    const std::string program = dir / "Fendrel.exe";
    test::WriteFile(program, kProgram);
    // The key must be accepted first, so each Invalid below comes from the program or the
    // signature and not from the key.
    ASSERT_EQ(CheckPublicKey(key), std::error_code{});

    Verdict good = Verify(program, signature, key);
    EXPECT_EQ(good.error, std::error_code{}) << good.error.message();
    EXPECT_EQ(good.verdict, SignatureVerdict::Valid);

    struct Case {
        const char* name;
        std::string content;
        std::string signature;
    };
    const Case cases[] = {
        {"program changed after signing", kProgram + "x", signature},
        {"program cut short", kProgram.substr(0, kProgram.size() - 1), signature},
        {"signed by another key", kProgram, stranger.Sign(kProgram)},
        {"another program's signature", kProgram, publisher.Sign("another program")},
        {"signature cut by one byte", kProgram, signature.substr(0, signature.size() - 1)},
        {"signature cut in half", kProgram, signature.substr(0, signature.size() / 2)},
        {"empty signature", kProgram, ""},
        {"a byte after the signature", kProgram, signature + '\n'},
        {"base64 instead of DER", kProgram, "MEUCIQ" + std::string(90, 'A')},
        {"well-formed but made up", kProgram, test::SignatureDer(std::string(32, '\x01') + std::string(32, '\x02'))},
    };
    // The same file is rewritten for every case, so a case that keeps the content still writes
    // kProgram back over the previous case's change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(program, c.content);
        Verdict v = Verify(program, c.signature, key);
        EXPECT_EQ(v.error, std::error_code{}) << "a signature that does not hold is no failure to check";
        EXPECT_EQ(v.verdict, SignatureVerdict::Invalid);
    }
}

TEST(Signature, WhatCannotBeCheckedIsAFailureWithItsCause) {
    test::TempDir dir;
    test::SigningKey publisher;
    const std::string key = publisher.PublicKeyDer();
    const std::string signature = publisher.Sign(kProgram);
    test::WriteFile(dir / "Fendrel.exe", kProgram);

    struct Case {
        const char* name;
        std::string path;
        std::string key;
    };
    // Each case makes checking impossible: a path that is missing, a path that is a folder, or no
    // key. The error must carry a non-empty message, and the verdict must still be Invalid.
    const Case cases[] = {
        {"program missing", dir / "missing.exe", key},
        {"program is a folder", dir.path(), key},
        {"no key", dir / "Fendrel.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Verdict v = Verify(c.path, signature, c.key);
        EXPECT_TRUE(v.error);
        EXPECT_FALSE(v.error.message().empty());
        EXPECT_EQ(v.verdict, SignatureVerdict::Invalid);
    }
}

TEST(Signature, OnlyAnUncompressedP256KeyIsTaken) {
    test::SigningKey publisher;
    const std::string key = publisher.PublicKeyDer();
    // The offsets given to replaced below are positions in this 91-byte encoding, so the size is
    // checked before any of them is used.
    ASSERT_EQ(key.size(), 91u);
    // Overwrites bytes.size() bytes starting at `at` in a copy of the key, keeping its length;
    // nothing is inserted.
    const auto replaced = [&](std::size_t at, std::string_view bytes) {
        std::string changed = key;
        changed.replace(at, bytes.size(), bytes);
        return changed;
    };
    struct Case {
        const char* name;
        std::string key;
        const char* reason;  // empty: taken
    };
    const Case cases[] = {
        {"as openssl writes it", key, ""},
        {"empty", "", "not a DER SubjectPublicKeyInfo"},
        {"cut short", key.substr(0, 90), "not a DER SubjectPublicKeyInfo"},
        {"a byte after it", key + '\0', "not a DER SubjectPublicKeyInfo"},
        {"an RSA key's algorithm", replaced(6, "\x2A\x86\x48\x86\xF7\x0D\x01"), "not an elliptic-curve key"},
        {"the P-384 curve", replaced(15, "\x2B\x81\x04\x00\x22\x00\x00\x00"), "not a key on the P-256 curve"},
        {"compressed point", replaced(26, "\x02"), "the key's point is not in uncompressed form"},
        {"unused bits in the point", replaced(25, "\x01"), "not a DER SubjectPublicKeyInfo"},
        {"length in long form", "\x30\x81\x59" + key.substr(2), "not a DER SubjectPublicKeyInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p256::PublicKey read;
        std::error_code error = p256::ReadPublicKey(c.key, read);
        // For a taken key the reason is empty and the message is compared with itself, so only a
        // refused key has its message checked, and it must match the reason word for word.
        EXPECT_EQ(error.message(), std::string(*c.reason ? c.reason : error.message()));
        EXPECT_EQ(static_cast<bool>(error), *c.reason != '\0');
        EXPECT_EQ(static_cast<bool>(CheckPublicKey(c.key)), *c.reason != '\0');
    }
}

TEST(Signature, OnlyStrictDerSignaturesAreRead) {
    const std::string r(32, '\x11'), s(32, '\x22');
    const std::string high(32, '\x81');
    struct Case {
        const char* name;
        std::string der;
        std::optional<std::string> rs;
    };
    // Builds a DER INTEGER with a one-byte short-form length, which holds only contents under 128
    // bytes; every case stays below that, the three-integer sequence being 102 bytes.
    const auto integer = [](std::string content) { return std::string{'\x02', static_cast<char>(content.size())} + content; };
    const auto sequence = [](std::string content) { return std::string{'\x30', static_cast<char>(content.size())} + content; };
    // Each case gives DER bytes and either the 64 bytes of r then s that must come out, or nullopt
    // where the reader must refuse. A leading zero is taken only before a high bit: 0x00 then 32
    // bytes of 0x81 reads as those 32 bytes, 32 bytes of 0x81 alone are negative, and 0x00 before
    // 0x11 is needless. Short values are padded on the left: 0x05 becomes 31 zeros then 0x05.
    const Case cases[] = {
        {"two full integers", sequence(integer(r) + integer(s)), r + s},
        {"a sign byte before a high bit", sequence(integer('\0' + high) + integer(s)), high + s},
        {"short integers are right-aligned", sequence(integer("\x05") + integer("\x7F\x01")),
         std::string(31, '\0') + "\x05" + std::string(30, '\0') + "\x7F\x01"},
        {"as the helper writes it", test::SignatureDer(high + std::string(31, '\0') + "\x09"), high + std::string(31, '\0') + "\x09"},
        {"negative", sequence(integer(high) + integer(s)), std::nullopt},
        {"a needless leading zero", sequence(integer('\0' + r) + integer(s)), std::nullopt},
        {"33 bytes of value", sequence(integer("\x01" + r) + integer(s)), std::nullopt},
        {"empty integer", sequence(integer("") + integer(s)), std::nullopt},
        {"one integer", sequence(integer(r)), std::nullopt},
        {"three integers", sequence(integer(r) + integer(s) + integer(s)), std::nullopt},
        {"not a sequence", "\x31" + sequence(integer(r) + integer(s)).substr(1), std::nullopt},
        {"a byte after it", sequence(integer(r) + integer(s)) + '\0', std::nullopt},
        {"length past the end", sequence(integer(r) + integer(s)).substr(0, 60), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<p256::Signature> read = p256::ReadSignature(c.der);
        ASSERT_EQ(read.has_value(), c.rs.has_value());
        if (read) {
            // rs holds r and s back to back, each widened to 32 bytes.
            EXPECT_EQ(std::string(read->rs.begin(), read->rs.end()), *c.rs);
        }
    }
}

}  // namespace
}  // namespace fendrel::platform
