// SPDX-License-Identifier: MIT
// Why a file or folder could not be written, in words for the user.
#include "updater/write_error_text.h"

#include <cerrno>

QString WriteErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EROFS:
        return QStringLiteral("磁盘为只读");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case EEXIST:
    case ENOTDIR:
        return QStringLiteral("已有同名的文件");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被另一个程序使用");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    default:
        return QStringLiteral("系统错误 %1").arg(error);
    }
}
