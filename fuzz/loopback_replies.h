// A server on 127.0.0.1 that answers one connection with fixed bytes: it
// sends them all, ends its sending, and reads whatever the client sends
// until the client closes. A client driven by it meets every reply split
// and joined as the bytes happen to fall, with no waits.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/fuzz_check.h"

class CLoopbackReplies {
public:
    CLoopbackReplies()
    {
        mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        FUZZ_CHECK(mListener >= 0 && bind(mListener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                   listen(mListener, 4) == 0 &&
                   getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        mPort = ntohs(address.sin_port);
    }
    ~CLoopbackReplies() { close(mListener); }
    CLoopbackReplies(const CLoopbackReplies&) = delete;
    CLoopbackReplies& operator=(const CLoopbackReplies&) = delete;

    std::uint16_t Port() const { return mPort; }

    // Runs `client` while the next connection gets `replies`.
    template <class Client>
    void Serve(std::string_view replies, Client&& client)
    {
        std::thread server([this, replies] {
            // A client that never connects leaves the server waiting a while only.
            pollfd waiting{mListener, POLLIN, 0};
            if (poll(&waiting, 1, 10000) != 1) return;
            const int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            for (std::size_t sent = 0; sent < replies.size();) {
                const ssize_t count = send(connection, replies.data() + sent, replies.size() - sent, MSG_NOSIGNAL);
                if (count <= 0) break;
                sent += static_cast<std::size_t>(count);
            }
            shutdown(connection, SHUT_WR);
            char drain[4096];
            while (recv(connection, drain, sizeof drain, 0) > 0) {
            }
            close(connection);
        });
        client();
        server.join();
    }

private:
    int mListener = -1;
    std::uint16_t mPort = 0;
};
