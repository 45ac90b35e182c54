/*
 * Computes SHA-256 through Windows CNG. The constructor opens the provider and a hash object, Add
 * feeds bytes, and Finish writes the digest. The first failure is kept in State; it turns every
 * later Add into a no-op and is returned by Finish, so callers need to check only Finish.
 */
#include "platform/Digest.h"

#include "platform/win32/NtStatus.h"

namespace fendrel::platform {

using win32::FromStatus;
using win32::Succeeded;

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::error_code error;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    NTSTATUS status = BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (!Succeeded(status)) {
        // A null handle marks what the destructor must not release.
        state_->algorithm = nullptr;
        state_->error = FromStatus(status);
        return;
    }
    // Without a buffer of ours CNG keeps the hash object itself and frees it with the handle.
    status = BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0);
    if (!Succeeded(status)) {
        state_->hash = nullptr;
        state_->error = FromStatus(status);
    }
}

Sha256::~Sha256() {
    // The hash is destroyed before the provider it was created from.
    if (state_->hash) BCryptDestroyHash(state_->hash);
    if (state_->algorithm) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

void Sha256::Add(std::string_view bytes) {
    // BCryptHashData takes a ULONG length, so a large piece goes in slices.
    constexpr std::size_t kSlice = 1u << 30;
    // For example, 3 GiB goes in as three 1 GiB slices.
    while (!state_->error && !bytes.empty()) {
        std::string_view slice = bytes.substr(0, kSlice);
        NTSTATUS status = BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(slice.data())),
                                         static_cast<ULONG>(slice.size()), 0);
        // A failure ends the loop at its next check and leaves the remaining bytes unhashed.
        if (!Succeeded(status)) state_->error = FromStatus(status);
        bytes.remove_prefix(slice.size());
    }
}

std::error_code Sha256::Finish(Sha256Digest& digest) {
    if (state_->error) return state_->error;
    NTSTATUS status = BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    if (!Succeeded(status)) state_->error = FromStatus(status);
    return state_->error;
}

}  // namespace fendrel::platform
