// SPDX-License-Identifier: MIT
#include "clinic/records/xml_attribute_bound.h"

#include <cstring>

namespace {

const char *findLessThan(const char *from, const char *end) {
    const void *found = std::memchr(from, '<', size_t(end - from));
    return found ? static_cast<const char *>(found) : end;
}

// The '=' outside quotes before the tag's closing '>': one for each attribute. False as soon
// as there are more than most.
bool tagWithin(const char *tag, const char *end, int most) {
    int attributes = 0;
    char quote = 0;
    for (const char *at = tag; at < end; ++at) {
        if (quote != 0) {
            if (*at == quote)
                quote = 0;
        } else if (*at == '"' || *at == '\'') {
            quote = *at;
        } else if (*at == '=') {
            if (++attributes > most)
                return false;
        } else if (*at == '>') {
            break;
        }
    }
    return true;
}

} // namespace

bool attributesWithin(QByteArrayView xml, int most) {
    if (xml.isEmpty())
        return true;
    const char *const end = xml.data() + xml.size();
    // A tag ends before the next '<': no name and no attribute value holds one. So each tag
    // is walked once, between its '<' and the next.
    for (const char *at = findLessThan(xml.data(), end); at < end;) {
        const char *const next = findLessThan(at + 1, end);
        const bool startTag = at + 1 < next && at[1] != '/' && at[1] != '!' && at[1] != '?';
        if (startTag && !tagWithin(at + 1, next, most))
            return false;
        at = next;
    }
    return true;
}
