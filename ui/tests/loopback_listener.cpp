/*
 * Opens a listening TCP socket on the loopback address at a port the kernel picks, so a test can
 * wait for connections and count them, closing each unanswered.
 */
#include "ui/tests/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kurno::qt::testing {

// Non-blocking, so that taking the waiting connections stops when there are none left.
LoopbackListener::LoopbackListener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    // sin_port stays zero, so bind lets the kernel choose a free port, which getsockname reads
    // back; any failed step leaves port_ at 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    if (fd_ >= 0) ::close(fd_);
}

bool LoopbackListener::connectionWithin(std::chrono::milliseconds limit) const {
    pollfd entry{fd_, POLLIN, 0};
    // A listening socket turns readable when a connection waits to be accepted.
    return ::poll(&entry, 1, static_cast<int>(limit.count())) > 0;
}

int LoopbackListener::takeConnections() {
    int count = 0;
    for (int client = ::accept(fd_, nullptr, nullptr); client >= 0;
         client = ::accept(fd_, nullptr, nullptr)) {
        ::close(client);
        ++count;
    }
    return count;
}

}  // namespace kurno::qt::testing
