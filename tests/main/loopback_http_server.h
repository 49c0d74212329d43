// SPDX-License-Identifier: MIT
// A tiny HTTP server on 127.0.0.1 that runs on a thread of its own, so that a test can
// read from it with a blocking client on its own thread. Unknown paths answer 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Serves canned HTTP answers from a socket listening on a free loopback port, using one background
// thread that handles one connection at a time. The test thread registers an answer per request
// path with setAnswer, and reads back requestCount and lastRequest. The mutex guards the answer
// table and the last request; the request count is atomic. Each connection is read up to the end
// of its headers, matched on its path, and answered with a sized body, an endless body, or nothing
// at all. The destructor stops the loop, joins the thread and only then closes the held
// connections and the listener.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool silent = false;  // accept the request and never answer
        bool endless = false; // repeat the body without end, until the client goes away
    };

    LoopbackHttpServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The value-initialised address leaves the port 0, so bind lets the system choose a free
        // port, which getsockname then reads back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread is started last, after m_port and the listener are ready.
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        // The loop sees the stop flag within one 50 ms poll, so the join does not hang on an idle
        // listener.
        m_thread.join();
        // Held connections are closed only after the join, when the server thread can no longer
        // touch the vector.
        for (int client : m_heldClients)
            ::close(client);
        ::close(m_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    // host:port, as KORVAN_UPDATE_SERVER takes it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    void setAnswer(const QByteArray &path, const Answer &answer) {
        std::lock_guard lock(m_mutex);
        m_answers.insert(path, answer);
    }
    int requestCount() const { return m_requests; }
    // The bytes of the last request, as far as they were read.
    QByteArray lastRequest() const {
        std::lock_guard lock(m_mutex);
        return m_lastRequest;
    }

    // A loopback address on which nothing listens.
    static QString unusedAddress() {
        // Binds a probe to a system-chosen port, reads the port and closes the probe, leaving a
        // loopback port with no listener behind it.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(probe);
        return QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port));
    }

private:
    void serve() {
        while (!m_stop) {
            // The 50 ms timeout makes the loop wake regularly to check m_stop, even when no client
            // connects.
            pollfd waiting{m_listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0)
                answer(client);
        }
    }

    void answer(int client) {
        QByteArray request;
        char buffer[2048];
        // Reads until the blank line that ends the headers. It gives up after 2 seconds of silence
        // or when the peer closes, and it never waits for a request body.
        while (!request.contains("\r\n\r\n")) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0)
                break;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, got);
        }
        // Counted even when the request was cut short, so requestCount counts connections
        // accepted.
        ++m_requests;
        // The path is the second space-separated token of the request line: "GET /a/b HTTP/1.1"
        // gives "/a/b". A request with fewer tokens gives an empty path.
        const QByteArray path = request.split(' ').value(1);
        Answer reply{404, "<html><body>Not Found</body></html>"};
        {
            std::lock_guard lock(m_mutex);
            m_lastRequest = request;
            // An unknown path keeps the 404 default.
            reply = m_answers.value(path, reply);
        }
        if (reply.silent) {
            // The connection stays open with no reply until the server is destroyed, so the client
            // waits for an answer that never comes.
            m_heldClients.push_back(client);
            return;
        }
        if (reply.endless) {
            // No Content-Length is sent, so the client can only read until the connection ends.
            const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
            sendAll(client, head);
            // Repeats the body until a send fails, which happens once the client has closed its
            // end, or until the server stops.
            while (!m_stop && sendAll(client, reply.body)) {
            }
            ::close(client);
            return;
        }
        // The reason phrase is always X whatever the status; Content-Length gives the exact body
        // size, e.g. 34 bytes for the default 404 page.
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                                " X\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                                "\r\nConnection: close\r\n\r\n";
        sendAll(client, head + reply.body);
        ::close(client);
    }

    // False once the client has gone away.
    static bool sendAll(int client, const QByteArray &bytes) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n =
                ::send(client, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_mutex;
    QHash<QByteArray, Answer> m_answers;
    QByteArray m_lastRequest;
    std::vector<int> m_heldClients;
    std::thread m_thread;
};
