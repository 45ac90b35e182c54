#pragma once
// OpenSSL reports its failures as packed codes in a per-thread queue; these turn the newest one
// into an error_code whose message is the library's own text for the log.
#include <system_error>

namespace fendrel::platform::posix {

/// The newest failure in OpenSSL's queue, which is then emptied; a failure that queued nothing
/// still reads as one.
std::error_code LastLibcryptoError();

}  // namespace fendrel::platform::posix
