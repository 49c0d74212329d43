// SPDX-License-Identifier: MIT
// Reads a whole file from an HTTP server.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Http {

// The body of a successful (2xx) answer; nothing when the server cannot be reached, does
// not answer within the time-out or answers with another status. A body longer than
// maxBytes is cut off after maxBytes + 1 bytes, so it never equals a text of maxBytes or
// fewer, however much the server sends.
std::optional<QByteArray> read(const QString &url, int timeoutMs, qsizetype maxBytes);

} // namespace Http
