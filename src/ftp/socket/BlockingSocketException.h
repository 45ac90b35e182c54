#pragma once
// The one error report of the socket layer: the failed step and the system's error code.
#include <cstddef>
#include <string>

namespace nsSocket {

class CBlockingSocketException {
public:
    /// `errorCode` is the system's error number, 0 for a time-out without a system error.
    CBlockingSocketException(std::string label, int errorCode);
    virtual ~CBlockingSocketException() = default;
    CBlockingSocketException(const CBlockingSocketException&) = default;
    CBlockingSocketException& operator=(const CBlockingSocketException&) = default;

    /// "<label> error 0x%08x", or "<label> error" when the code is 0; empty when the message
    /// does not fit the 512-character buffer it is formatted into.
    virtual std::string Describe() const;
    /// Writes the message with its terminating zero; false (and nothing written) when
    /// `capacity` is too small.
    virtual bool DescribeInto(char* buffer, std::size_t capacity) const;

    int ErrorCode() const { return errorCode_; }
    const std::string& Label() const { return label_; }

private:
    std::string label_;
    int errorCode_;
};

}  // namespace nsSocket
