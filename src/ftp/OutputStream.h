#pragma once
// A transfer end in memory: a listing is received into it and read back line by line.
#include <string>

#include "ftp/SmartPointer.h"
#include "ftp/TransferNotification.h"

namespace nsFTP {

class COutputStream : public ITransferNotification {
public:
    COutputStream(std::string lineEnd, std::string streamName);

    /// The text from the read position up to the next line end, moving past it. False when no
    /// line end follows, so a last line without one is never returned.
    bool NextLine(std::string& line);
    const std::string& Data() const;

    std::string StreamName() const override;
    std::int64_t StreamSize() const override;
    void SeekTo(std::int64_t offset) override;
    bool ConsumeReceived(const unsigned char* buffer, std::size_t count) override;
    bool FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) override;

private:
    struct CPimpl;
    nsSmartPointer::RCIPtr<CPimpl> pimpl_;
};

}  // namespace nsFTP
