/*
 * Accepts connections on one thread and handles them one after another: read the request, record
 * it, ask the handler, write its answer, close. Every wait goes through WaitFor, which watches a
 * stop descriptor beside the socket, so the destructor can end the thread in the middle of an
 * exchange. The request list is shared with the test's thread under a mutex. The handler runs on
 * the server's thread, so what it captures must outlive the server.
 */
#pragma once
// A small HTTP/1.1 server of the tests on an ephemeral loopback port: canned answers per
// request, every request recorded. An answer may stall until the server stops, or stream
// a body of a given size after its head.
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpAnswer {
    std::string raw;             // when set, written as it is instead of head and pieces
    std::string head;            // status line and headers, without the blank line
    std::vector<std::string> pieces; // body, written piece by piece
    bool stall = false;          // never answer; wait for the server's end
    size_t streamBytes = 0;      // then this many more body bytes
};

class HttpTestServer {
public:
    using Handler = std::function<HttpAnswer(const std::string& request)>;

    explicit HttpTestServer(Handler handler)
        : m_handler(std::move(handler)), m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          m_stop(eventfd(0, EFD_CLOEXEC))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at 0, so the kernel picks a free one, and getsockname below reads which
        // one it was.
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 16);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread starts last, because Serve uses the listener and the stop descriptor at once.
        m_thread = std::thread([this] { Serve(); });
    }
    ~HttpTestServer()
    {
        const uint64_t one = 1;
        // Nothing reads this value back, so the descriptor stays readable and each later WaitFor
        // answers false as well.
        [[maybe_unused]] ssize_t w = write(m_stop, &one, sizeof one);
        // The descriptors may be closed only after the join, since the thread still polls them
        // until then.
        m_thread.join();
        close(m_listener);
        close(m_stop);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so the caller can look through it while new requests
        // arrive.
        return m_requests;
    }

    // Without the length header, the client learns the end of the body only from the closing of
    // the connection.
    static HttpAnswer Ok(const std::string& body, bool withLength = true, int status = 200)
    {
        HttpAnswer answer;
        answer.head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close";
        if (withLength)
            answer.head += "\r\nContent-Length: " + std::to_string(body.size());
        answer.pieces = {body};
        return answer;
    }

private:
    // Waits for the descriptor or the end; false at the end.
    bool WaitFor(int fd, short events)
    {
        pollfd fds[2] = {{fd, events, 0}, {m_stop, POLLIN, 0}};
        // Ten seconds without an event also give false, and the stop descriptor wins when both are
        // ready.
        return poll(fds, 2, 10000) > 0 && !fds[1].revents && fds[0].revents;
    }
    void Serve()
    {
        while (WaitFor(m_listener, POLLIN)) {
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            Answer(connection);
            close(connection);
        }
    }
    std::string ReadRequest(int fd)
    {
        std::string request;
        char buffer[4096];
        // Stays npos until the blank line has arrived, so no size can satisfy the check at the
        // loop's end before the headers are complete.
        size_t wanted = std::string::npos;
        while (request.size() < (1u << 20) && WaitFor(fd, POLLIN)) {
            const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            request.append(buffer, size_t(count));
            const size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos && wanted == std::string::npos) {
                const size_t at = request.find("Content-Length: ");
                // The 16 skips the header's name, colon and space. With the blank line at 100 and
                // a length of 5, wanted is 100 + 4 + 5 = 109. A missing header gives npos, which
                // is not below end, so the body counts as empty.
                wanted = end + 4 + (at < end ? std::strtoul(request.c_str() + at + 16, nullptr, 10) : 0);
            }
            if (request.size() >= wanted)
                break;
        }
        return request;
    }
    bool Write(int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size() && WaitFor(fd, POLLOUT)) {
            // A client may hang up early; with MSG_NOSIGNAL that shows as a failed send instead of
            // a signal that ends the process.
            const ssize_t count = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            done += size_t(count);
        }
        return done == bytes.size();
    }
    void Answer(int fd)
    {
        const std::string request = ReadRequest(fd);
        {
            // Recorded before the handler is asked, so a test can see the request arrive even when
            // its answer stalls.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const HttpAnswer answer = m_handler(request);
        if (answer.stall) {
            WaitFor(m_stop, POLLIN);
            return;
        }
        if (!answer.raw.empty()) {
            Write(fd, answer.raw);
            return;
        }
        if (!Write(fd, answer.head + "\r\n\r\n"))
            return;
        for (const std::string& piece : answer.pieces)
            if (!Write(fd, piece))
                return;
        const std::string chunk(65536, 'z');
        // Whole chunks are sent, so the amount rounds up to a multiple of 65536: 65537 bytes asked
        // for become 131072.
        for (size_t sent = 0; sent < answer.streamBytes; sent += chunk.size())
            if (!Write(fd, chunk))
                return;
    }

    Handler m_handler;
    int m_listener;
    int m_stop;
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
