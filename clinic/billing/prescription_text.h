// SPDX-License-Identifier: MIT
// Entries of the prescription text: lines separated by CR LF, a usage line marked "用法：".
#pragma once

#include <QString>
#include <QStringView>

namespace PrescriptionText {

inline constexpr QStringView LineBreak = u"\r\n";
inline constexpr QStringView UsageMark = u"用法：";

// A picked medicine: its name line, a usage line when it has a usage, then an empty line.
QString MedicineEntry(QStringView nameLine, QStringView usage);
// A picked template: its name line and always a usage line holding the template's content.
QString TemplateEntry(QStringView name, QStringView content);

// A multi-line edit box separates lines by LF; the stored and printed text uses CR LF.
QString FromEditorText(QStringView editorText);

} // namespace PrescriptionText
