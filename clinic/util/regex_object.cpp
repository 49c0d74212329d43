// SPDX-License-Identifier: MIT
#include "clinic/util/regex_object.h"

#include "clinic/util/gbk.h"
#include "clinic/util/regex_dialect.h"

#include <limits>

namespace {

constexpr qsizetype kAllMatches = std::numeric_limits<qsizetype>::max();
constexpr qsizetype kNoPosition = -2;

void setPosition(qsizetype *bytePosition, qsizetype value) {
    if (bytePosition)
        *bytePosition = value;
}

} // namespace

bool RegexObject::RegexExecute(QStringView pattern, const QString &subject,
                               std::optional<bool> caseSensitive, std::optional<bool> multiline,
                               std::optional<bool> global, std::optional<bool> quotePlaceholder) {
    QString effectivePattern = pattern.toString();
    if (quotePlaceholder.value_or(false))
        effectivePattern.replace(QStringLiteral("#引号"), QStringLiteral("\""));
    const bool isMultiline = multiline.value_or(true);
    QRegularExpression::PatternOptions options = caseSensitive.value_or(false)
                                                     ? QRegularExpression::NoPatternOption
                                                     : QRegularExpression::CaseInsensitiveOption;
    if (isMultiline)
        options |= QRegularExpression::MultilineOption;

    if (!m_hasExpression || effectivePattern != m_pattern || options != m_regex.patternOptions()) {
        m_regex = QRegularExpression(RegexDialect::toPcre(effectivePattern, isMultiline), options);
        m_hasExpression = true;
    }
    m_pattern = std::move(effectivePattern);
    m_global = global.value_or(true);
    m_subject = subject;
    m_matches.clear();
    m_compiled = m_regex.isValid();
    m_nextOffset = m_compiled ? 0 : -1;
    return m_compiled;
}

// Goes on with the search as VBScript does: after an empty match, one character further.
void RegexObject::findMatchesUpTo(qsizetype count) const {
    while (m_nextOffset >= 0 && m_matches.size() < count) {
        if (m_nextOffset > m_subject.size())
            break;
        QRegularExpressionMatch match = m_regex.match(m_subject, m_nextOffset);
        if (!match.hasMatch())
            break;
        qsizetype next = match.capturedEnd(0);
        if (next == match.capturedStart(0)) {
            ++next;
            if (next < m_subject.size() && m_subject[next - 1].isHighSurrogate() &&
                m_subject[next].isLowSurrogate())
                ++next;
        }
        m_matches.append(std::move(match));
        if (!m_global)
            break;
        m_nextOffset = next;
    }
    if (m_matches.size() < count)
        m_nextOffset = -1;
}

const QRegularExpressionMatch *RegexObject::matchAt(int index) const {
    if (index < 1)
        return nullptr;
    findMatchesUpTo(index);
    return index <= m_matches.size() ? &m_matches[index - 1] : nullptr;
}

qsizetype RegexObject::bytePositionOf(qsizetype characterIndex) const {
    return Gbk::byteLength(QStringView(m_subject).first(characterIndex));
}

QString RegexObject::RegexReplace(QStringView replacement) const {
    if (!m_compiled)
        return {};
    findMatchesUpTo(kAllMatches);
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : m_matches) {
        result += QStringView(m_subject).sliced(copied, match.capturedStart(0) - copied);
        RegexDialect::appendReplacement(result, replacement, match, m_subject);
        copied = match.capturedEnd(0);
    }
    result += QStringView(m_subject).sliced(copied);
    return result;
}

int RegexObject::RegexMatchCount() const {
    findMatchesUpTo(kAllMatches);
    return static_cast<int>(m_matches.size());
}

QString RegexObject::RegexMatchText(int match, qsizetype *bytePosition) const {
    const QRegularExpressionMatch *found = matchAt(match);
    if (!found) {
        setPosition(bytePosition, kNoPosition);
        return {};
    }
    setPosition(bytePosition, bytePositionOf(found->capturedStart(0)));
    return found->captured(0);
}

QStringView RegexObject::subMatchView(int match, int group) const {
    const QRegularExpressionMatch *found = group >= 1 ? matchAt(match) : nullptr;
    return found ? found->capturedView(group) : QStringView();
}

QString RegexObject::RegexSubMatchText(int match, int group, qsizetype *bytePosition) const {
    const QRegularExpressionMatch *found = group >= 1 ? matchAt(match) : nullptr;
    const qsizetype start = found ? found->capturedStart(group) : -1;
    if (start < 0) {
        setPosition(bytePosition, kNoPosition);
        return {};
    }
    setPosition(bytePosition, bytePositionOf(start));
    return found->captured(group);
}

int RegexObject::RegexSubMatchCount() const {
    return m_compiled ? m_regex.captureCount() : 0;
}
