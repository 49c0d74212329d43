// SPDX-License-Identifier: MIT
#include "clinic/records/xml_element_runs.h"

#include <QByteArray>

namespace {

// Characters that can end a tag name, so a search for "row" matches "<row>" or "<row/>" but not
// "<rows".
bool endsName(char c) {
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// The position of the next tag "<prefix:name" or "<name" at or after from, or -1.
qsizetype findTag(QByteArrayView xml, qsizetype from, QByteArrayView qualifiedName) {
    for (qsizetype at = from;; ++at) {
        // A match counts only with '<' right before it and a name end right after; otherwise the
        // search resumes one byte further on. Returns the position of the '<'.
        at = xml.indexOf(qualifiedName, at);
        if (at < 0)
            return -1;
        const qsizetype end = at + qualifiedName.size();
        if (at > 0 && xml[at - 1] == '<' && end < xml.size() && endsName(xml[end]))
            return at - 1;
    }
}

} // namespace

QList<QByteArrayView> splitElementRuns(QByteArrayView xml, QLatin1StringView container,
                                       QLatin1StringView element, int pieces) {
    // The container's name as written, with the prefix of its namespace if it has one.
    const QByteArray local(container.data(), container.size());
    qsizetype start = -1;
    QByteArray qualified;
    for (qsizetype at = xml.indexOf(local); at > 0; at = xml.indexOf(local, at + 1)) {
        const qsizetype end = at + local.size();
        if (end >= xml.size() || !endsName(xml[end]))
            continue;
        // Walks back over any namespace prefix; only a '<' reached before a '>' or space makes
        // this a tag name. For "<x:sheetData>", qualified becomes "x:sheetData".
        qsizetype open = at - 1;
        while (open >= 0 && xml[open] != '<' && xml[open] != '>' && xml[open] != ' ')
            --open;
        if (open >= 0 && xml[open] == '<') {
            start = open;
            qualified = xml.sliced(open + 1, end - open - 1).toByteArray();
            break;
        }
    }
    if (start < 0)
        return {};
    const qsizetype openEnd = xml.indexOf('>', start);
    // A '/' before '>' marks a self-closing container, which has no content.
    if (openEnd < 0 || xml[openEnd - 1] == '/')
        return {};
    const qsizetype close = xml.lastIndexOf(QByteArray("</" + qualified));
    if (close <= openEnd)
        return {};
    // The prefix is what precedes the local name ("x:" in the example), so children are sought
    // under the same prefix.
    const QByteArray prefix = qualified.left(qualified.size() - local.size());
    const QByteArray child = prefix + QByteArray(element.data(), element.size());

    QList<QByteArrayView> runs;
    qsizetype begin = openEnd + 1;
    const qsizetype size = close - begin;
    for (int i = 1; i < pieces; ++i) {
        // Each cut is the first child tag after an equal fraction of the content. With size 1000
        // and 4 pieces, searches begin 250, 500 and 750 bytes in. A cut that is no further than
        // the last one is skipped, so there can be fewer runs than pieces.
        const qsizetype cut = findTag(xml, openEnd + 1 + size * i / pieces, child);
        if (cut < 0 || cut >= close)
            break;
        if (cut > begin) {
            runs << xml.sliced(begin, cut - begin);
            begin = cut;
        }
    }
    // The last run reaches the closing tag of the container.
    runs << xml.sliced(begin, close - begin);
    return runs;
}
