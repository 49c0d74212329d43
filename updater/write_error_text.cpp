// SPDX-License-Identifier: MIT
// Why a file or folder could not be written, in words for the user.
#include "updater/write_error_text.h"

#include <cerrno>
#include <cstring>

QString WriteErrorText(int error) {
    // Several errno values map to one message each; ENOTDIR means a file stands where a path
    // component had to be a folder.
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EROFS:
        return QStringLiteral("磁盘为只读");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case EEXIST:
    case ENOTDIR:
        return QStringLiteral("已有同名的文件");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被占用");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    default:
        // Any other value shows its number plus the system's strerror text, decoded from the local
        // 8-bit encoding.
        return QStringLiteral("系统错误 %1（%2）")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}
