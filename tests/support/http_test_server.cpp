// SPDX-License-Identifier: MIT
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound to a free loopback port; the port is written to *port.
int boundLoopbackSocket(quint16 *port) {
    // A zero-initialised address leaves the port at 0, so bind lets the system pick a free
    // loopback port, and getsockname below reads that port back.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    *port = ntohs(address.sin_port);
    return socket;
}

QString loopbackAddress(quint16 port) {
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

QByteArray statusLine(int status) {
    // Only 200 and 404 get their usual reason phrase; any other status is sent with "Error".
    const char *reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}

} // namespace

HttpTestServer::HttpTestServer() {
    // The socket is bound and listening before the acceptor thread starts, so address() is valid
    // as soon as the constructor returns.
    m_listener = boundLoopbackSocket(&m_port);
    ::listen(m_listener, 16);
    m_acceptor = std::thread([this] { acceptClients(); });
}

HttpTestServer::~HttpTestServer() {
    // Setting the stop flag and waking held senders lets every thread leave its loop. The acceptor
    // is joined first because it is the only thread that appends to m_connections. Silent clients
    // stay open until this point.
    m_stop = true;
    m_moreAllowed.notify_all();
    m_acceptor.join();
    for (std::thread &connection : m_connections)
        connection.join();
    for (int client : m_heldClients)
        ::close(client);
    ::close(m_listener);
}

void HttpTestServer::setAnswer(const QByteArray &path, const Answer &answer) {
    std::lock_guard lock(m_mutex);
    m_answers.insert(path, answer);
}

void HttpTestServer::setReply(const Answer &answer, qint64 heldBody) {
    std::lock_guard lock(m_mutex);
    m_reply = answer;
    // A negative heldBody lets the whole body out. With a 100-byte body and heldBody 10, only
    // bytes 0 to 9 go out until sendBodyUpTo() raises the allowance.
    m_allowed = heldBody < 0 ? answer.body.size() : heldBody;
}

void HttpTestServer::sendBodyUpTo(qint64 bytes) {
    {
        std::lock_guard lock(m_mutex);
        // qMax keeps the allowance from ever shrinking, so a smaller call is ignored.
        m_allowed = qMax(m_allowed, bytes);
    }
    m_moreAllowed.notify_all();
}

QString HttpTestServer::address() const {
    return loopbackAddress(m_port);
}

QByteArray HttpTestServer::lastRequest() const {
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

QString HttpTestServer::unusedAddress() {
    quint16 port = 0;
    ::close(boundLoopbackSocket(&port));
    return loopbackAddress(port);
}

void HttpTestServer::acceptClients() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 50 ms poll lets the loop see m_stop even while no client connects.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client >= 0)
            m_connections.emplace_back([this, client] { answer(client); });
    }
}

void HttpTestServer::answer(int client) {
    QByteArray request;
    char buffer[2048];
    // Only the head is awaited: reading stops at the blank line, after 2 s without data, or when
    // the client closes.
    while (!request.contains("\r\n\r\n")) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0)
            break;
        const ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    ++m_requests;
    // The path is the second space-separated word of the request line: "GET /a HTTP/1.1" gives
    // "/a". An empty request gives an empty path.
    const QByteArray path = request.split(' ').value(1);
    Answer reply{404, "<html><body>Not Found</body></html>"};
    bool held = false;
    {
        std::lock_guard lock(m_mutex);
        m_lastRequest = request;
        // A held body applies only to answers from setReply(), never to per-path answers.
        held = !m_answers.contains(path) && m_reply;
        // The path's answer comes first, then the reply for every path, then the 404 built above.
        reply = m_answers.value(path, m_reply.value_or(reply));
        if (reply.silent) {
            m_heldClients.push_back(client);
            return;
        }
    }
    if (reply.endless) {
        // An endless answer always sends status 200 and no length, whatever reply.status says.
        sendAll(client, statusLine(200) + "Connection: close\r\n\r\n");
        while (!m_stop && sendAll(client, reply.body)) {
        }
        ::close(client);
        return;
    }
    QByteArray head = statusLine(reply.status);
    if (reply.sendLength)
        head += "Content-Length: " +
                QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength
                                                             : reply.body.size()) +
                "\r\n";
    head += "Connection: close\r\n\r\n";
    if (sendAll(client, head)) {
        if (held)
            sendHeldBody(client, reply.body);
        else
            sendAll(client, reply.body);
    }
    ::close(client);
}

// The body as far as sendBodyUpTo() allows, waiting for more until all of it is sent.
void HttpTestServer::sendHeldBody(int client, const QByteArray &body) {
    for (qint64 sent = 0; sent < body.size();) {
        qint64 upTo = 0;
        {
            std::unique_lock lock(m_mutex);
            // Waits until the allowance passes what has been sent. Allowing 60 of a 100-byte body
            // sends bytes 10 to 59 next. An allowance beyond the body is clipped to its size.
            m_moreAllowed.wait(lock, [&] { return m_stop || m_allowed > sent; });
            if (m_stop)
                return;
            upTo = qMin(m_allowed, qint64(body.size()));
        }
        if (!sendAll(client, body.mid(sent, upTo - sent)))
            return;
        sent = upTo;
    }
}

// False once the client has gone away or the server stops.
bool HttpTestServer::sendAll(int client, const QByteArray &bytes) const {
    for (qsizetype sent = 0; sent < bytes.size();) {
        pollfd writable{client, POLLOUT, 0};
        if (m_stop)
            return false;
        if (::poll(&writable, 1, 50) <= 0)
            continue;
        // MSG_NOSIGNAL turns a vanished client into a failed send rather than a SIGPIPE.
        // MSG_DONTWAIT keeps each pass short, so m_stop is checked again.
        const ssize_t n = ::send(client, bytes.constData() + sent, size_t(bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}
