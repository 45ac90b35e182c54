/*
 * Default SendFile and ReceiveFile move bytes between a stdio file and the socket through a
 * buffer. They leave the socket work to the class's own Send and Receive.
 */
#include "ftp/socket/IBlockingSocket.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "ftp/socket/BlockingSocketException.h"

namespace nsSocket {

std::size_t IBlockingSocket::SendFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
    // The buffer is at most 256 KiB and no larger than the transfer; with length 0 it is empty and
    // the loop never runs.
    std::vector<unsigned char> block(std::min<std::size_t>(length, 256 * 1024));
    std::size_t sent = 0;
    while (sent < length) {
        const std::size_t wanted = std::min(block.size(), length - sent);
        const std::size_t count = std::fread(block.data(), 1, wanted, file);
        if (count == 0) {
            // EIO is used when errno is 0, because code 0 means a time-out to readers of the
            // exception.
            if (std::ferror(file) != 0) throw CBlockingSocketException("Read", errno != 0 ? errno : EIO);
            break;
        }
        Send(block.data(), count, timeoutSeconds);
        sent += count;
        if (count < wanted) break;
    }
    return sent;
}

std::size_t IBlockingSocket::ReceiveFile(std::FILE* file, std::size_t length, std::uint32_t timeoutSeconds) {
    std::vector<unsigned char> block(std::min<std::size_t>(length, 256 * 1024));
    std::size_t received = 0;
    while (received < length) {
        const std::size_t count = Receive(block.data(), std::min(block.size(), length - received), timeoutSeconds);
        // A 0 from Receive means the peer closed, so fewer than length bytes are returned.
        if (count == 0) break;
        if (std::fwrite(block.data(), 1, count, file) != count) throw CBlockingSocketException("Write", errno != 0 ? errno : EIO);
        received += count;
    }
    return received;
}

}  // namespace nsSocket
