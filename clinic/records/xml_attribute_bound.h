// SPDX-License-Identifier: MIT
// The attributes of the start tags of an XML document, counted over its bytes before the XML
// reader sees them: the reader checks each attribute of a tag against all before it, which
// takes quadratic time over a tag with very many.
#pragma once

#include <QByteArrayView>

// Whether no start tag of the document carries more than `most` attributes. Counts every
// start tag of a well-formed document, whatever its attribute values hold, in one pass.
bool attributesWithin(QByteArrayView xml, int most);
