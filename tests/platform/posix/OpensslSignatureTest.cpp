// The publisher signs with the openssl command line; what it writes must be what the program
// takes, byte for byte.
#include <gtest/gtest.h>

#include "platform/Signature.h"
#include "support/ProgramRun.h"
#include "support/SigningKey.h"
#include "support/TempDir.h"

namespace fendrel::platform {
namespace {

TEST(Signature, WhatTheOpensslCommandLineWritesIsTaken) {
    test::TempDir dir;
    const std::string openssl = "/usr/bin/openssl";
    const std::string key = dir / "key.pem", publicKey = dir / "public.der", program = dir / "Fendrel.exe",
                      signature = dir / "Fendrel.exe.sig";
    test::WriteFile(program, std::string(100000, 'p'));
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key},
             {"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", publicKey},
             {"dgst", "-sha256", "-sign", key, "-out", signature, program},
         }) {
        ASSERT_EQ(test::RunProgram(openssl, arguments, {}), 0) << arguments[0];
    }
    EXPECT_EQ(CheckPublicKey(test::ReadFile(publicKey)), std::error_code{});
    SignatureVerdict verdict{};
    EXPECT_EQ(VerifyFileSignature(program, test::ReadFile(signature), test::ReadFile(publicKey), verdict), std::error_code{});
    EXPECT_EQ(verdict, SignatureVerdict::Valid);
}

// libcrypto refuses a point that is not on the curve when it reads the key; Wine's CNG takes it,
// so this is checked where the library does it.
TEST(Signature, APointOffTheCurveIsNoKey) {
    test::SigningKey publisher;
    std::string offCurve = publisher.PublicKeyDer();
    offCurve.back() = static_cast<char>(offCurve.back() ^ 1);
    EXPECT_TRUE(CheckPublicKey(offCurve));
    test::TempDir dir;
    test::WriteFile(dir / "Fendrel.exe", "program");
    SignatureVerdict verdict{};
    EXPECT_TRUE(VerifyFileSignature(dir / "Fendrel.exe", publisher.Sign("program"), offCurve, verdict));
    EXPECT_EQ(verdict, SignatureVerdict::Invalid);
}

}  // namespace
}  // namespace fendrel::platform
