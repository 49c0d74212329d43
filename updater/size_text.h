// SPDX-License-Identifier: MIT
// A size as the updater's messages give it.
#pragma once

#include <QString>

// Whole megabytes, rounded up: 1 byte is "1 MB".
inline QString MegabytesText(qint64 bytes) {
    constexpr qint64 mebibyte = qint64(1) << 20;
    return QString::number((bytes + mebibyte - 1) / mebibyte) + QStringLiteral(" MB");
}
