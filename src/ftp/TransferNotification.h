#pragma once
// The local end of a transfer: where received bytes go and where bytes to send come from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ftp/Interface.h"

namespace nsFTP {

class ITransferNotification : public IInterface {
public:
    virtual std::string StreamName() const = 0;
    virtual std::int64_t StreamSize() const = 0;
    /// Sets the position from which FillForSend reads.
    virtual void SeekTo(std::int64_t offset) = 0;
    /// Takes `count` received bytes; false when they could not be stored, which fails the
    /// transfer instead of leaving a silently short file.
    virtual bool ConsumeReceived(const unsigned char* buffer, std::size_t count) = 0;
    /// Copies up to `capacity` bytes to send; `count` 0 at the end. False on a read error.
    virtual bool FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) = 0;
    /// The open file that FillForSend reads from, positioned where it would read next, when
    /// the stream is a plain file: the client may then send straight from it, moving the
    /// position as FillForSend would. Null for every other stream.
    virtual std::FILE* FileForSend() { return nullptr; }
    /// The open file that ConsumeReceived writes to, once it is open, when the stream is a
    /// plain file: the client may then write received bytes straight to it. Null otherwise.
    virtual std::FILE* FileForReceive() { return nullptr; }
};

}  // namespace nsFTP
