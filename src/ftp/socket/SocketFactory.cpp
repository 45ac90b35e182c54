/*
 * One process-wide factory slot is guarded by a mutex. ScopedSocketFactory fills it when built and
 * empties it when destroyed. While it is empty, CreateBlockingSocket makes a CBlockingSocket.
 */
#include "ftp/socket/SocketFactory.h"

#include <cassert>
#include <mutex>
#include <utility>

#include "ftp/socket/BlockingSocket.h"

namespace nsSocket {
namespace {

// Workers make their clients on their own threads while a test puts a factory in place.
std::mutex& FactoryMutex() {
    // Function-local statics are built on first use, and that first use is safe across threads.
    static std::mutex mutex;
    return mutex;
}

ScopedSocketFactory::Factory& InstalledFactory() {
    static ScopedSocketFactory::Factory factory;
    return factory;
}

}  // namespace

ScopedSocketFactory::ScopedSocketFactory(Factory factory) {
    const std::lock_guard lock(FactoryMutex());
    assert(!InstalledFactory() && "only one socket factory at a time");
    InstalledFactory() = std::move(factory);
}

ScopedSocketFactory::~ScopedSocketFactory() {
    const std::lock_guard lock(FactoryMutex());
    InstalledFactory() = nullptr;
}

std::unique_ptr<IBlockingSocket> CreateBlockingSocket() {
    ScopedSocketFactory::Factory factory;
    {
        const std::lock_guard lock(FactoryMutex());
        // The factory is copied under the lock and called outside it, so a slow factory does not
        // hold up other threads, and one that calls CreateBlockingSocket does not deadlock.
        factory = InstalledFactory();
    }
    if (factory) return factory();
    return std::make_unique<CBlockingSocket>();
}

}  // namespace nsSocket
