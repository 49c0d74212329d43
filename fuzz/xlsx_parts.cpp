// SPDX-License-Identifier: MIT
#include "fuzz/xlsx_parts.h"

#include <algorithm>

QList<std::pair<QByteArray, QByteArray>> splitXlsxParts(const QByteArray &text) {
    const QByteArray marker = "@@@ ";
    QList<std::pair<QByteArray, QByteArray>> parts;
    qsizetype at = text.startsWith(marker) ? 0 : text.indexOf("\n" + marker);
    while (at >= 0) {
        if (text[at] == '\n')
            ++at;
        const qsizetype nameStart = at + marker.size();
        const qsizetype nameEnd = text.indexOf('\n', nameStart);
        if (nameEnd < 0)
            break;
        // The name's own line end may start the next part's line: then the part is empty.
        const qsizetype next = text.indexOf("\n" + marker, nameEnd);
        const qsizetype end = next < 0 ? text.size() : next;
        parts.append({text.sliced(nameStart, nameEnd - nameStart),
                      text.sliced(nameEnd + 1, std::max<qsizetype>(end - nameEnd - 1, 0))});
        at = next;
    }
    return parts;
}
