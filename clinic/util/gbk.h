// SPDX-License-Identifier: MIT
// GBK (code page 936) conversion: the byte form used wherever the clinic counts bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace Gbk {

// Characters that GBK cannot encode become '?', so the byte count stays defined; lost, when
// given, receives how many characters were replaced.
QByteArray fromUnicode(QStringView text, qsizetype *lost = nullptr);
// Invalid or cut-short byte sequences become U+FFFD.
QString toUnicode(const QByteArray &bytes);
qsizetype byteLength(QStringView text);

} // namespace Gbk
