// SPDX-License-Identifier: MIT
#include "clinic/util/regex_object.h"

#include "clinic/util/gbk.h"
#include "clinic/util/regex_dialect.h"

// Selects the 16-bit PCRE2 API, whose code units are QString's UTF-16 units. It must come before
// the include.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <limits>

namespace {

// A count that findMatchesUpTo never reaches, so the search runs to the end of the subject.
constexpr qsizetype kAllMatches = std::numeric_limits<qsizetype>::max();
constexpr qsizetype kNoPosition = -2;

void setPosition(qsizetype *bytePosition, qsizetype value) {
    if (bytePosition)
        *bytePosition = value;
}

// Match data and JIT stack of the calling thread, reused by every match.
class MatchScratch {
public:
    MatchScratch() : m_context(pcre2_match_context_create(nullptr)) {
        // The JIT stack starts at 32 KiB and can grow to 8 MiB, which leaves room for
        // backtracking-heavy patterns over long texts. The context carries it into every
        // pcre2_match call.
        m_jitStack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        pcre2_jit_stack_assign(m_context, nullptr, m_jitStack);
    }
    ~MatchScratch() {
        pcre2_match_data_free(m_data);
        pcre2_jit_stack_free(m_jitStack);
        pcre2_match_context_free(m_context);
    }
    MatchScratch(const MatchScratch &) = delete;
    MatchScratch &operator=(const MatchScratch &) = delete;

    pcre2_match_data *data(int pairs) {
        // Match data only grows: a block made for more groups serves every later pattern with
        // fewer, so switching patterns seldom allocates.
        if (pairs > m_pairs) {
            pcre2_match_data_free(m_data);
            m_data = pcre2_match_data_create(uint32_t(pairs), nullptr);
            m_pairs = pairs;
        }
        return m_data;
    }
    pcre2_match_context *context() const { return m_context; }

private:
    pcre2_match_context *m_context;
    pcre2_jit_stack *m_jitStack = nullptr;
    pcre2_match_data *m_data = nullptr;
    int m_pairs = 0;
};

} // namespace

struct RegexObject::Expression {
    pcre2_code *code = nullptr;
    explicit Expression(QStringView pattern, quint32 options) {
        pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        // On a syntax error, code stays null and the error number and offset go unused. Every
        // caller checks code before matching.
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), pattern.size(), options,
                             &error, &errorOffset, context);
        pcre2_compile_context_free(context);
        if (code)
            pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // without JIT the interpreter runs
    }
    ~Expression() { pcre2_code_free(code); }
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;
};

bool RegexObject::RegexExecute(QStringView pattern, const QString &subject,
                               std::optional<bool> caseSensitive, std::optional<bool> multiline,
                               std::optional<bool> global, std::optional<bool> quotePlaceholder) {
    const quint32 options =
        RegexDialect::pcreOptions(!caseSensitive.value_or(false), multiline.value_or(true));
    const bool placeholder = quotePlaceholder.value_or(false);
    // A placeholder pattern is always compiled again, because m_pattern holds it after the
    // replacement and would not compare equal to the raw pattern.
    if (!m_expression || placeholder || pattern != m_pattern || options != m_options) {
        m_pattern = pattern.toString();
        if (placeholder)
            m_pattern.replace(QStringLiteral("#引号"), QStringLiteral("\""));
        m_options = options;
        // This is a new shared object, so copies of this RegexObject keep the expression they
        // already share.
        m_expression = std::make_shared<const Expression>(RegexDialect::toPcre(m_pattern), options);
        uint32_t groups = 0;
        if (m_expression->code)
            pcre2_pattern_info(m_expression->code, PCRE2_INFO_CAPTURECOUNT, &groups);
        m_groups = int(groups);
    }
    m_global = global.value_or(true);
    m_subject = subject;
    // Matches of the previous subject are dropped. Without compiled code, m_nextOffset is -1, so
    // every later query finds nothing.
    m_offsets.clear();
    m_found = 0;
    m_nextOffset = m_expression->code ? 0 : -1;
    return m_expression->code != nullptr;
}

// Goes on with the search as VBScript does: after an empty match, one character further.
void RegexObject::findMatchesUpTo(qsizetype count) const {
    thread_local MatchScratch scratch;
    const int pairs = m_groups + 1;
    while (m_nextOffset >= 0 && m_found < count) {
        pcre2_match_data *data = scratch.data(pairs);
        // Each call searches from m_nextOffset. A negative result, meaning no further match or a
        // match error, ends the search for good.
        const int rc = pcre2_match(
            m_expression->code, reinterpret_cast<PCRE2_SPTR>(m_subject.utf16()),
            PCRE2_SIZE(m_subject.size()), PCRE2_SIZE(m_nextOffset), 0, data, scratch.context());
        if (rc < 0) {
            m_nextOffset = -1;
            break;
        }
        const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(data);
        for (int i = 0; i < 2 * pairs; ++i)
            m_offsets.append(vector[i] == PCRE2_UNSET ? -1 : qsizetype(vector[i]));
        ++m_found;
        qsizetype next = qsizetype(vector[1]);
        // An empty match would be found again at the same place, so the search steps one character
        // on, or a whole surrogate pair. For example, "x*" over "ab" matches empty at 0, 1 and 2;
        // next is then 3, past the end, and the search stops.
        if (next == qsizetype(vector[0])) {
            ++next;
            if (next < m_subject.size() && m_subject[next - 1].isHighSurrogate() &&
                m_subject[next].isLowSurrogate())
                ++next;
        }
        // A next equal to the subject's size is still searched, so an empty match at the very end
        // counts. Without global, the first match ends the search.
        m_nextOffset = m_global && next <= m_subject.size() ? next : -1;
    }
}

const qsizetype *RegexObject::spanOf(int match) const {
    if (match < 1)
        return nullptr;
    findMatchesUpTo(match);
    // Match n's offsets start 2 * (m_groups + 1) * (n - 1) entries in. Before any execute,
    // m_nextOffset is -1, so nothing is searched and the answer is null.
    return match <= m_found ? m_offsets.constData() + 2 * (m_groups + 1) * (match - 1) : nullptr;
}

QString RegexObject::RegexReplace(QStringView replacement) const {
    if (!m_expression || !m_expression->code)
        return {};
    findMatchesUpTo(kAllMatches);
    QString result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < m_found; ++i) {
        const RegexDialect::MatchSpan span{m_offsets.constData() + 2 * (m_groups + 1) * i,
                                           m_groups};
        // Copies the text between the previous match and this one, then the expanded replacement:
        // "a1b2" with \d and "<$&>" gives "a<1>b<2>".
        result += QStringView(m_subject).sliced(copied, span.start(0) - copied);
        RegexDialect::appendReplacement(result, replacement, span, m_subject);
        copied = span.end(0);
    }
    result += QStringView(m_subject).sliced(copied);
    return result;
}

int RegexObject::RegexMatchCount() const {
    findMatchesUpTo(kAllMatches);
    return int(m_found);
}

QStringView RegexObject::subMatchView(int match, int group) const {
    // Unlike RegexSubMatchText, group 0 gives the whole match here.
    const qsizetype *offsets = group >= 0 && group <= m_groups ? spanOf(match) : nullptr;
    return offsets ? RegexDialect::MatchSpan{offsets, m_groups}.text(m_subject, group)
                   : QStringView();
}

QString RegexObject::textAt(int match, int group, qsizetype *bytePosition) const {
    const qsizetype *offsets = group >= 0 && group <= m_groups ? spanOf(match) : nullptr;
    const qsizetype start = offsets ? offsets[2 * group] : -1;
    if (start < 0) {
        setPosition(bytePosition, kNoPosition);
        return {};
    }
    const QStringView subject(m_subject);
    // The position counts the GBK bytes before the group: a group at UTF-16 index 2 of "中a1"
    // starts after "中a", at byte 3.
    setPosition(bytePosition, Gbk::byteLength(subject.first(start)));
    return subject.sliced(start, offsets[2 * group + 1] - start).toString();
}

QString RegexObject::RegexMatchText(int match, qsizetype *bytePosition) const {
    return textAt(match, 0, bytePosition);
}

QString RegexObject::RegexSubMatchText(int match, int group, qsizetype *bytePosition) const {
    // Group 0 is mapped to -1, which textAt refuses. Only groups from 1 up give text; any other
    // group gives an empty text and position -2.
    return textAt(match, group < 1 ? -1 : group, bytePosition);
}

int RegexObject::RegexSubMatchCount() const {
    // This is 0 when the last pattern did not compile or nothing has been executed yet.
    return m_expression && m_expression->code ? m_groups : 0;
}
