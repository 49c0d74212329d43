// SPDX-License-Identifier: MIT
// RegexObject: a regular expression of the VBScript dialect run over a text.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

// The engine is PCRE2 through QRegularExpression, with the pattern rewritten to the
// VBScript/ECMAScript meaning (see regex_dialect.h). std::regex speaks ECMAScript natively but
// is many times slower, recurses per character on long texts and lacks Unicode case folding.
//
// Indices are 1-based. Positions are 0-based byte offsets into the subject's GBK form; -2 when
// the match or group does not exist (or a group took no part in the match).
class RegexObject {
public:
    // Options: case-sensitive (default false), multiline (default true), global (default true),
    // quote placeholder: every "#引号" in the pattern stands for a double quote (default false).
    // True when the pattern compiled, also when nothing matched.
    bool RegexExecute(QStringView pattern, const QString &subject,
                      std::optional<bool> caseSensitive = std::nullopt,
                      std::optional<bool> multiline = std::nullopt,
                      std::optional<bool> global = std::nullopt,
                      std::optional<bool> quotePlaceholder = std::nullopt);

    // The pattern of the last execute, after the placeholder replacement.
    QString RegexGetPattern() const { return m_pattern; }

    // The last subject with the matches replaced ($1..$99, $&, $`, $', $$): every match when
    // global, else the first. Empty when the last pattern did not compile.
    QString RegexReplace(QStringView replacement) const;

    int RegexMatchCount() const;
    QString RegexMatchText(int match, qsizetype *bytePosition = nullptr) const;
    QString RegexSubMatchText(int match, int group, qsizetype *bytePosition = nullptr) const;
    // The number of groups of the pattern, matched or not.
    int RegexSubMatchCount() const;

    // The group's text without a copy; valid until the next execute.
    QStringView subMatchView(int match, int group) const;

private:
    const QRegularExpressionMatch *matchAt(int index) const;
    void findMatchesUpTo(qsizetype count) const;
    qsizetype bytePositionOf(qsizetype characterIndex) const;

    QString m_pattern;
    QRegularExpression m_regex; // compiled again only when pattern or options change
    bool m_hasExpression = false;
    bool m_compiled = false;
    bool m_global = true;
    QString m_subject;
    // Matches are found on demand, in order; m_nextOffset is where the search goes on.
    mutable QList<QRegularExpressionMatch> m_matches;
    mutable qsizetype m_nextOffset = -1;
};
