// SPDX-License-Identifier: MIT
// Entries of the prescription text.
#include "clinic/billing/prescription_text.h"

namespace PrescriptionText {

namespace {

// Builds the name line and CR LF, then with a usage three blanks, the mark, the usage and CR LF,
// then one more CR LF, which makes the empty line between entries: "A" with usage "B" gives "A\r\n
// 用法：B\r\n\r\n".
QString entry(QStringView nameLine, QStringView usage, bool withUsageLine) {
    QString text = nameLine.toString();
    text += LineBreak;
    if (withUsageLine) {
        text += u"   ";
        text += UsageMark;
        text += usage;
        text += LineBreak;
    }
    text += LineBreak;
    return text;
}

} // namespace

QString MedicineEntry(QStringView nameLine, QStringView usage) {
    // A medicine without a usage gets only its name line and the empty line.
    return entry(nameLine, usage, !usage.isEmpty());
}

QString TemplateEntry(QStringView name, QStringView content) {
    return entry(name, content, true);
}

QString FromEditorText(QStringView editorText) {
    QString text;
    // Each LF grows into two characters, so the size plus the LF count is the exact result length.
    text.reserve(editorText.size() + editorText.count(u'\n'));
    for (const QChar c : editorText) {
        if (c == u'\n')
            text += LineBreak;
        else
            text += c;
    }
    return text;
}

} // namespace PrescriptionText
