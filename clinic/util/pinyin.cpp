// SPDX-License-Identifier: MIT
#include "clinic/util/pinyin.h"

#include "clinic/util/gbk.h"
#include "clinic/util/pinyin_table.h"

QByteArray PinyinInitialsOfGbk(QByteArrayView gbk) {
    // Each input byte gives at most one output byte, so the input size bounds the result. The
    // result is cut to what was written at the end.
    QByteArray result(gbk.size(), Qt::Uninitialized);
    char *out = result.data();
    const auto *p = reinterpret_cast<const unsigned char *>(gbk.data());
    const auto *const end = p + gbk.size();
    while (p < end) {
        const unsigned char byte = *p++;
        if (byte >= PinyinTable::kLeadFirst && byte <= 0xFE) {
            if (p == end)
                break;
            // The trail byte is consumed even when it is out of range, so a lead byte followed by
            // an ASCII digit or letter drops that character too: 0x81 '3' gives nothing.
            const unsigned char trail = *p++;
            if (trail >= PinyinTable::kTrailFirst && trail <= 0xFE) {
                const char initial = PinyinTable::kInitials[byte - PinyinTable::kLeadFirst]
                                                           [trail - PinyinTable::kTrailFirst];
                if (initial != PinyinTable::kNone)
                    *out++ = initial;
            }
        } else if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z')) {
            *out++ = static_cast<char>(byte);
        } else if (byte >= 'A' && byte <= 'Z') {
            *out++ = static_cast<char>(byte - 'A' + 'a');
        }
    }
    result.truncate(out - result.constData());
    return result;
}

QString PinyinInitials(QStringView text) {
    // Characters that GBK cannot encode arrive as '?' and are dropped. The key is plain ASCII, so
    // Latin-1 decoding is exact.
    return QString::fromLatin1(PinyinInitialsOfGbk(Gbk::fromUnicode(text)));
}
