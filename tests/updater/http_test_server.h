// SPDX-License-Identifier: MIT
// A one-answer HTTP server on 127.0.0.1 for the updater's tests; runs in the test's event loop.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class HttpTestServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool sendLength = true;
        qint64 declaredLength = -1; // >= 0: the length announced instead of the body's
    };

    HttpTestServer();

    // Every request gets this reply. With heldBody >= 0 only that many bytes of the body go
    // out; sendBodyUpTo() lets more go (now or once the request arrives), and the connection
    // closes after the last byte.
    void setReply(const Reply &reply, qint64 heldBody = -1);
    void sendBodyUpTo(qint64 bytes);

    QString address() const; // 127.0.0.1:port
    QByteArray request() const { return m_request; }
    int requestCount() const { return m_requests; }

    // host:port of a port on which nothing listens.
    static QString unreachableAddress();

private:
    void accept();
    void readRequest();
    void sendAllowed();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    Reply m_reply;
    qint64 m_allowed = -1;
    qint64 m_sent = 0;
    bool m_answered = false;
    QByteArray m_request;
    int m_requests = 0;
};
