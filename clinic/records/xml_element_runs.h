// SPDX-License-Identifier: MIT
// Splits the children of one XML element into runs of whole elements that can be parsed on
// their own, so that a large worksheet part is parsed on several threads.
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>

// The content of the first <container> element (with any namespace prefix) cut before
// occurrences of <element ...> into at most `pieces` runs of about equal size. Empty when
// the document has no such container or an empty one. A cut can only be wrong inside a
// comment or CDATA section; the caller parses the whole document when a run does not parse.
QList<QByteArrayView> splitElementRuns(QByteArrayView xml, QLatin1StringView container,
                                       QLatin1StringView element, int pieces);
