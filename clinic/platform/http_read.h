// SPDX-License-Identifier: MIT
// Reads a whole file from an HTTP server.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Http {

// The body of a successful (2xx) answer; nothing when the server cannot be reached, does
// not answer within the time-out or answers with another status.
std::optional<QByteArray> read(const QString &url, int timeoutMs);

} // namespace Http
