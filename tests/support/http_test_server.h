// SPDX-License-Identifier: MIT
// A small HTTP server on 127.0.0.1 with threads of its own, so that a test may read from it
// with a blocking client or through its event loop alike. Each connection is read up to the
// end of its head (or 2 s), then answered by the path's answer, else by the answer for every
// path, else with 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class HttpTestServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool sendLength = true;
        qint64 declaredLength = -1; // >= 0: the length announced instead of the body's
        bool silent = false;        // accept the request and never answer
        bool endless = false;       // repeat the body without end, until the client goes away
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    // The answer to a request for this path.
    void setAnswer(const QByteArray &path, const Answer &answer);
    // The answer to every other request. With heldBody >= 0 only that many bytes of the body
    // go out; sendBodyUpTo() lets more go, and the connection closes after the last byte.
    void setReply(const Answer &answer, qint64 heldBody = -1);
    void sendBodyUpTo(qint64 bytes);

    // host:port, as the programs take their update server.
    QString address() const;
    int requestCount() const { return m_requests; }
    // The bytes of the last request, as far as they were read.
    QByteArray lastRequest() const;

    // host:port of a loopback port on which nothing listens.
    static QString unusedAddress();

private:
    void acceptClients();
    void answer(int client);
    void sendHeldBody(int client, const QByteArray &body);
    bool sendAll(int client, const QByteArray &bytes) const;

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_moreAllowed;
    QHash<QByteArray, Answer> m_answers;
    std::optional<Answer> m_reply;
    qint64 m_allowed = -1;
    QByteArray m_lastRequest;
    std::vector<int> m_heldClients;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
