// SPDX-License-Identifier: MIT
// RegexObject: a regular expression of the VBScript dialect run over a text.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The engine is PCRE2 (16-bit, JIT) with its JavaScript-compatibility options and the few
// escapes rewritten (regex_dialect.h), so that patterns mean what they mean to VBScript.RegExp,
// an ECMAScript 3 engine. std::regex speaks ECMAScript itself but is many times slower,
// recurses per character on long texts and folds letter case by locale only.
//
// Indices are 1-based. Positions are 0-based byte offsets into the subject's GBK form, a group's
// its own (not that of an equal text earlier in its match); -2 when the match or group does not
// exist (or a group took no part in the match).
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
    struct Expression;

    const qsizetype *spanOf(int match) const;
    void findMatchesUpTo(qsizetype count) const;
    QString textAt(int match, int group, qsizetype *bytePosition) const;

    // Compiled again only when the pattern or the options change; shared by copies.
    std::shared_ptr<const Expression> m_expression;
    QString m_pattern;
    quint32 m_options = 0;
    int m_groups = 0;
    bool m_global = true;
    QString m_subject;
    // Matches are found on demand, in order: 2 * (m_groups + 1) offsets each.
    mutable QList<qsizetype> m_offsets;
    mutable qsizetype m_found = 0;
    mutable qsizetype m_nextOffset = -1; // where the search goes on; -1 when done
};
