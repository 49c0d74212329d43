// SPDX-License-Identifier: MIT
// Replacing a whole file so that a failure leaves the old one, and saying why it failed in
// the user's words rather than the system's.
#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes under a temporary name beside the file and renames that over it once
// everything is on the disk. 0 when written, otherwise the errno of the step that failed;
// the file then keeps what it held and no temporary file is left.
int ReplaceFileContents(const QString &fileName, const QByteArray &bytes);

// The cause behind an errno value of a failed create, write or rename: "磁盘空间不足",
// "没有写入权限", ...; a cause without words of its own gives its number.
QString FileErrorText(int errorNumber);
