// SPDX-License-Identifier: MIT
#include "clinic/util/gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One converter per direction and thread; iconv_open is far slower than a conversion.
class Converter {
public:
    // When iconv_open fails, m_cd holds (iconv_t)-1, which the destructor checks before closing
    // it.
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts in; on an unconvertible input unit calls onBad(out, in, inLeft), which must
    // append a replacement and advance the input.
    template <typename OnBad>
    QByteArray convert(const char *in, size_t inLeft, size_t unitSize, OnBad onBad) {
        QByteArray out;
        out.reserve(static_cast<qsizetype>(inLeft * 2 + 8));
        // Resets the converter's shift state, so that a conversion left unfinished by an earlier
        // call does not affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0) {
            char *src = const_cast<char *>(in);
            char *dst = buffer;
            size_t dstLeft = sizeof buffer;
            // iconv converts as much as fits in buffer and advances src, inLeft and dst, so the
            // loop appends each filled part and carries on where the previous pass stopped.
            const size_t rc = iconv(m_cd, &src, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            in = src;
            // E2BIG only means the buffer filled up. Any other failure, an unconvertible or
            // incomplete unit at in, goes to onBad, and the count it returns skips that unit.
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                const size_t skip = onBad(out, in, inLeft, unitSize);
                in += skip;
                inLeft -= skip;
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

namespace Gbk {

QByteArray fromUnicode(QStringView text, qsizetype *lost) {
    thread_local Converter converter("CP936", "UTF-16LE");
    const auto *data = reinterpret_cast<const char *>(text.utf16());
    qsizetype replaced = 0;
    QByteArray bytes = converter.convert(
        data, static_cast<size_t>(text.size()) * 2, 2,
        [&replaced](QByteArray &out, const char *in, size_t left, size_t) {
            // A surrogate pair counts as one character; a lone surrogate is one of its own.
            const auto unitAt = [in](size_t at) {
                return static_cast<char16_t>(static_cast<unsigned char>(in[at]) |
                                             (static_cast<unsigned char>(in[at + 1]) << 8));
            };
            size_t skip = 2;
            // For example, the surrogate pair D83D DE00 skips 4 bytes and gives one '?'. A high
            // surrogate as the last unit has left == 2 and skips only its own 2 bytes.
            if (QChar::isHighSurrogate(unitAt(0)) && left >= 4 && QChar::isLowSurrogate(unitAt(2)))
                skip = 4;
            out.append('?');
            ++replaced;
            return skip;
        });
    if (lost)
        *lost = replaced;
    return bytes;
}

QString toUnicode(const QByteArray &bytes) {
    thread_local Converter converter("UTF-16LE", "CP936");
    const QByteArray utf16 =
        converter.convert(bytes.constData(), static_cast<size_t>(bytes.size()), 1,
                          [](QByteArray &out, const char *, size_t, size_t) {
                              // These bytes are U+FFFD in UTF-16LE byte order. Skipping one byte
                              // lets the next byte start a fresh sequence.
                              out.append("\xFD\xFF", 2);
                              return size_t{1};
                          });
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

qsizetype byteLength(QStringView text) {
    qsizetype ascii = 0;
    // All-ASCII text has one GBK byte per character, so its count needs no conversion: "ab1" gives
    // 3. "a中" converts and also gives 3.
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return fromUnicode(text).size();
        ++ascii;
    }
    return ascii;
}

} // namespace Gbk
