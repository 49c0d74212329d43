// SPDX-License-Identifier: MIT
// A one-answer HTTP server on 127.0.0.1 for the updater's tests; runs in the test's event loop.
#include "tests/updater/http_test_server.h"

// listen() is given no port, so the system picks a free one; address() reports whichever port it
// picked.
HttpTestServer::HttpTestServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::accept);
}

// A negative heldBody means the whole body may go out. A value of 0 or more holds the body back
// until sendBodyUpTo() raises the allowance.
void HttpTestServer::setReply(const Reply &reply, qint64 heldBody) {
    m_reply = reply;
    m_allowed = heldBody < 0 ? reply.body.size() : heldBody;
}

QString HttpTestServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

// The probe gets a free port from the system and closes it at once, so the returned port has no
// listener when the test uses it.
QString HttpTestServer::unreachableAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// Each connection replaces m_socket and resets the state of the reply. Because m_socket is a
// QPointer, it turns null once deleteLater removes the disconnected socket.
void HttpTestServer::accept() {
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_socket = socket;
        m_request.clear();
        m_sent = 0;
        m_answered = false;
        connect(socket, &QTcpSocket::readyRead, this, &HttpTestServer::readRequest);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// The request counts as whole at the first blank line; any request body is not read. Every status
// other than 200 gets the text "Not Found".
void HttpTestServer::readRequest() {
    m_request += m_socket->readAll();
    if (!m_request.endsWith("\r\n\r\n"))
        return;
    ++m_requests;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) +
                      (m_reply.status == 200 ? " OK" : " Not Found") + "\r\n";
    if (m_reply.sendLength)
        head += "Content-Length: " +
                QByteArray::number(m_reply.declaredLength >= 0 ? m_reply.declaredLength
                                                               : m_reply.body.size()) +
                "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
    m_answered = true;
    sendAllowed();
}

// qMax keeps the allowance from shrinking. If this is called before the request arrives,
// sendAllowed() returns at once and the bytes go out when readRequest() answers.
void HttpTestServer::sendBodyUpTo(qint64 bytes) {
    m_allowed = qMax(m_allowed, bytes);
    sendAllowed();
}

void HttpTestServer::sendAllowed() {
    if (!m_socket || !m_answered)
        return;
    // Example: a body of 100 bytes held at 40 sends bytes 0 to 39 and leaves the connection open;
    // sendBodyUpTo(100) then sends the other 60 and disconnects.
    const qint64 upTo = qMin(m_allowed, qint64(m_reply.body.size()));
    if (upTo > m_sent) {
        m_socket->write(m_reply.body.mid(m_sent, upTo - m_sent));
        m_sent = upTo;
    }
    m_socket->flush();
    if (m_sent == m_reply.body.size())
        m_socket->disconnectFromHost();
}
