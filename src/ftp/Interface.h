#pragma once
// The common root of the FTP library's interfaces.

namespace nsFTP {

class IInterface {
public:
    virtual ~IInterface() = default;
};

}  // namespace nsFTP
