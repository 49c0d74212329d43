// SPDX-License-Identifier: MIT
// The VBScript regular-expression dialect (ECMAScript 3) on top of PCRE2.
#pragma once

#include <QString>

namespace RegexDialect {

// Compile options that give PCRE2 the ECMAScript meaning: \u and \x escapes, [] and [^],
// a back-reference to an unset group matching the empty text, and "$" at the very end only
// when the expression is not multiline. CR, LF and CR LF end lines. A lone surrogate in the
// subject is no error: the text around it still matches.
quint32 pcreOptions(bool ignoreCase, bool multiline);

// Rewrites the escapes whose meaning differs: \v is the vertical tab, \0 the zero character,
// an escaped letter without an ECMAScript meaning is the letter itself, and "[" inside a class
// is a plain character.
QString toPcre(QStringView pattern);

// Start and end offsets of one match: group 0 is the whole match; -1 for a group that took no
// part in it.
struct MatchSpan {
    const qsizetype *offsets;
    int groups;

    qsizetype start(int group) const { return offsets[2 * group]; }
    qsizetype end(int group) const { return offsets[2 * group + 1]; }
    QStringView text(QStringView subject, int group) const {
        return start(group) < 0 ? QStringView()
                                : subject.sliced(start(group), end(group) - start(group));
    }
};

// Appends the replacement for one match, expanding $1..$99, $&, $`, $' and $$.
void appendReplacement(QString &out, QStringView replacement, const MatchSpan &match,
                       QStringView subject);

} // namespace RegexDialect
