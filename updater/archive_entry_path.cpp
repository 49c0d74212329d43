// SPDX-License-Identifier: MIT
// Names of archive entries: their text, and where inside the target folder they may go.
#include "updater/archive_entry_path.h"

#include <QStringDecoder>
#include <QStringList>

#include <iconv.h>

namespace {

// GB18030 includes GBK, so GBK names convert as they are; on any failure the bytes are kept one
// per character as Latin-1, which accepts every byte.
QString fromGbk(const QByteArray &raw) {
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == iconv_t(-1))
        return QString::fromLatin1(raw);
    QByteArray in = raw;
    // A GB18030 sequence grows at most to twice its length in UTF-8 (two bytes give at most
    // three), so this buffer takes the whole result in one iconv call.
    QByteArray out(raw.size() * 2 + 4, Qt::Uninitialized);
    char *inPtr = in.data();
    char *outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const bool converted = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!converted)
        return QString::fromLatin1(raw);
    // outLeft is the unused tail, so only the converted bytes remain.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

} // namespace

QString ArchiveEntryPath::decode(const QByteArray &raw, bool utf8Flag) {
    if (utf8Flag)
        return QString::fromUtf8(raw);
    // Stateless, so each name decodes on its own; hasError catches invalid UTF-8, which then goes
    // to GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(raw);
    return utf8.hasError() ? fromGbk(raw) : text;
}

std::optional<QString> ArchiveEntryPath::safeRelativePath(const QString &name) {
    // A ':' as second character marks a drive letter such as "C:", so any name with a colon there
    // is refused.
    if (name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':') ||
        name.contains(QChar(0)))
        return std::nullopt;
    QStringList kept;
    // Backslashes count as separators and the empty parts of "//" vanish; any ".." refuses the
    // name, even where it would stay inside, while "." parts are dropped, so "./" yields "".
    for (const QString &part : QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return std::nullopt;
        if (part != u".")
            kept << part;
    }
    return kept.join(u'/');
}
