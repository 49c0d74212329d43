// SPDX-License-Identifier: MIT
#include "clinic/util/regex_dialect.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// Letters whose escape means the same in ECMAScript and in PCRE2 (\u and \x with
// PCRE2_ALT_BSUX).
bool isSharedEscapeLetter(QChar c) {
    return QStringView(u"dDwWsSbBfnrtcux").contains(c);
}

// Appends the PCRE2 form of the escape at pattern[i] ('\\'); returns the characters consumed.
qsizetype appendEscape(QString &out, QStringView pattern, qsizetype i) {
    if (i + 1 >= pattern.size()) {
        out += u'\\'; // a trailing backslash, which the compiler rejects
        return 1;
    }
    const QChar c = pattern[i + 1];
    if (c == u'v') {
        out += u"\\x0B";
        return 2;
    }
    if (c == u'0' && !(i + 2 < pattern.size() && pattern[i + 2].isDigit())) {
        out += u"\\x00";
        return 2;
    }
    if (c.isLetter() && c.unicode() < 0x80 && !isSharedEscapeLetter(c)) {
        out += c; // an identity escape: \A is "A"
        return 2;
    }
    out += pattern.mid(i, 2);
    return 2;
}

} // namespace

namespace RegexDialect {

quint32 pcreOptions(bool ignoreCase, bool multiline) {
    // Invalid UTF-16 is matched around rather than refused, which also spares every match call
    // a validity check of the rest of the subject (quadratic over the matches of a long text).
    quint32 options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX |
                      PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;
    if (ignoreCase)
        options |= PCRE2_CASELESS;
    options |= multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    return options;
}

QString toPcre(QStringView pattern) {
    QString out;
    out.reserve(pattern.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            i += appendEscape(out, pattern, i) - 1;
        } else if (inClass) {
            inClass = c != u']';
            out += c == u'[' ? QStringView(u"\\[") : QStringView(&c, 1);
        } else if (c == u'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                out += pattern[++i];
        } else {
            out += c;
        }
    }
    return out;
}

void appendReplacement(QString &out, QStringView replacement, const MatchSpan &match,
                       QStringView subject) {
    const int groups = match.groups;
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
            out += match.text(subject, 0);
            ++i;
        } else if (next == u'`') {
            out += subject.first(match.start(0));
            ++i;
        } else if (next == u'\'') {
            out += subject.sliced(match.end(0));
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
                out += match.text(subject, number);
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
