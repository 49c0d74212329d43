// SPDX-License-Identifier: MIT
// The VBScript regular-expression dialect (ECMAScript 3) on top of PCRE2.
#pragma once

#include <QRegularExpressionMatch>
#include <QString>

namespace RegexDialect {

// Rewrites a VBScript pattern into PCRE2 syntax of the same meaning: CR and LF end lines,
// "$" without multiline is the end of the text only, \uXXXX, \v, \0, [] and [^] keep their
// ECMAScript sense, and an escaped letter without a meaning stands for itself.
QString toPcre(QStringView pattern, bool multiline);

// Appends the replacement for one match, expanding $1..$99, $&, $`, $' and $$.
void appendReplacement(QString &out, QStringView replacement, const QRegularExpressionMatch &match,
                       QStringView subject);

} // namespace RegexDialect
