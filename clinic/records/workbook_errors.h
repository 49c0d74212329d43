// SPDX-License-Identifier: MIT
// Why a workbook could not be read, in the words shown to the user.
#pragma once

#include <QString>

namespace WorkbookError {

inline QString cannotOpen() {
    return QStringLiteral("文件不存在或无法打开");
}
inline QString notWorkbook() {
    return QStringLiteral("文件不是 Excel 工作簿");
}
inline QString damaged() {
    return QStringLiteral("文件已损坏");
}
inline QString encrypted() {
    return QStringLiteral("工作簿有密码保护");
}
inline QString tooLarge() {
    return QStringLiteral("工作簿过大");
}

} // namespace WorkbookError
