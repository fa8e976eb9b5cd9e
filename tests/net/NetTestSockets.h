#pragma once
// Loopback addresses whose connects never complete or are refused, for the connect paths.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace nettest {

inline uint16_t boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

inline int bindLoopback() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    return fd;
}

// A port that is bound but not listening: every connect to it is refused. Holding the
// socket keeps anyone else from taking the port meanwhile.
struct RefusingPort {
    int fd = bindLoopback();
    uint16_t port = boundPort(fd);
    ~RefusingPort() { ::close(fd); }
};

// A listener whose accept queue is full: further connects stay pending (their SYNs are
// dropped) until the listener goes.
struct HangingListener {
    int fd = -1, filler = -1;
    uint16_t port = 0;
    HangingListener() {
        fd = bindLoopback();
        ::listen(fd, 0);
        port = boundPort(fd);
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    }
    ~HangingListener() {
        ::close(filler);
        ::close(fd);
    }
};

}  // namespace nettest
