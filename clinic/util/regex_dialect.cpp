// SPDX-License-Identifier: MIT
#include "clinic/util/regex_dialect.h"

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool hexDigitsAt(QStringView text, qsizetype at, int count) {
    if (at + count > text.size())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!isHex(text[at + i]))
            return false;
    }
    return true;
}

// Letters whose escape means something in ECMAScript and the same in PCRE2.
bool isSharedEscapeLetter(QChar c) {
    return QStringView(u"dDwWsSbBfnrtc").contains(c);
}

// Appends the PCRE2 form of the escape at pattern[i] ('\\'); returns the characters consumed.
qsizetype appendEscape(QString &out, QStringView pattern, qsizetype i) {
    if (i + 1 >= pattern.size()) {
        out += u"\\\\";
        return 1;
    }
    const QChar c = pattern[i + 1];
    if (c == u'u' && hexDigitsAt(pattern, i + 2, 4)) {
        out += u"\\x{";
        out += pattern.mid(i + 2, 4);
        out += u'}';
        return 6;
    }
    if (c == u'x' && hexDigitsAt(pattern, i + 2, 2)) {
        out += pattern.mid(i, 4);
        return 4;
    }
    if (c == u'v') {
        out += u"\\x{0B}";
        return 2;
    }
    if (c == u'0' && !(i + 2 < pattern.size() && pattern[i + 2].isDigit())) {
        out += u"\\x{0}";
        return 2;
    }
    if (c.isLetter() && c.unicode() < 0x80 && !isSharedEscapeLetter(c)) {
        out += c; // an identity escape: \A is "A", \x without hex digits is "x"
        return 2;
    }
    out += pattern.mid(i, 2);
    return 2;
}

} // namespace

namespace RegexDialect {

QString toPcre(QStringView pattern, bool multiline) {
    QString out = QStringLiteral("(*ANYCRLF)");
    out.reserve(out.size() + pattern.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            i += appendEscape(out, pattern, i);
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            out += c == u'[' ? QStringView(u"\\[") : QStringView(&c, 1);
        } else if (c == u'[') {
            if (pattern.mid(i).startsWith(u"[]")) {
                out += u"(?!)";
                i += 2;
                continue;
            }
            if (pattern.mid(i).startsWith(u"[^]")) {
                out += u"[\\s\\S]";
                i += 3;
                continue;
            }
            inClass = true;
            out += c;
            if (pattern.mid(i + 1).startsWith(u'^')) {
                out += u'^';
                ++i;
            }
        } else if (c == u'$' && !multiline) {
            out += u"\\z";
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

void appendReplacement(QString &out, QStringView replacement, const QRegularExpressionMatch &match,
                       QStringView subject) {
    const int groups = match.regularExpression().captureCount();
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        if (c != u'$' || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += match.capturedView(0);
            ++i;
        } else if (next == u'`') {
            out += subject.first(match.capturedStart(0));
            ++i;
        } else if (next == u'\'') {
            out += subject.sliced(match.capturedEnd(0));
            ++i;
        } else if (next.isDigit() && next.unicode() < 0x80) {
            // $nn when group nn exists, else $n when group n exists, else literal text.
            int number = next.digitValue();
            qsizetype used = 1;
            if (i + 2 < replacement.size() && replacement[i + 2].unicode() < 0x80 &&
                replacement[i + 2].isDigit()) {
                const int twoDigits = number * 10 + replacement[i + 2].digitValue();
                if (twoDigits >= 1 && twoDigits <= groups) {
                    number = twoDigits;
                    used = 2;
                }
            }
            if (number >= 1 && number <= groups) {
                out += match.capturedView(number);
                i += used;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

} // namespace RegexDialect
