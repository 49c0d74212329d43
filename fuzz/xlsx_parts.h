// SPDX-License-Identifier: MIT
// The text form of an .xlsx package that the structured fuzz target reads: each part starts
// with a line "@@@ " and its name inside the package, followed by its bytes. Bytes before the
// first such line belong to no part.
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

QList<std::pair<QByteArray, QByteArray>> splitXlsxParts(const QByteArray &text);
