#pragma once
// A transfer end in memory: a listing is received into it and read back line by line.
#include <cstddef>
#include <string>

#include "ftp/SmartPointer.h"
#include "ftp/TransferNotification.h"

namespace nsFTP {

class COutputStream : public ITransferNotification {
public:
    /// The most a stream takes in. A listing is held whole in memory, and a server that never
    /// ends one must not exhaust the workstation's: 64 MiB holds several hundred thousand
    /// listing lines, far more than any real folder, and is small beside a workstation's memory.
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    COutputStream(std::string lineEnd, std::string streamName);

    /// The text from the read position up to the next line end, moving past it. False when no
    /// line end follows, so a last line without one is never returned.
    bool NextLine(std::string& line);
    const std::string& Data() const;

    std::string StreamName() const override;
    std::int64_t StreamSize() const override;
    void SeekTo(std::int64_t offset) override;
    /// False, taking nothing, when the bytes would grow the stream beyond kMaxBytes.
    bool ConsumeReceived(const unsigned char* buffer, std::size_t count) override;
    bool FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) override;

private:
    struct CPimpl;
    nsSmartPointer::RCIPtr<CPimpl> pimpl_;
};

}  // namespace nsFTP
