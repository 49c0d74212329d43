// SPDX-License-Identifier: MIT
#include "clinic/util/file_write.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Returns 0 once every byte is written, otherwise the errno; a write of zero bytes is reported as
// EIO so the loop cannot spin forever.
int writeAll(int fd, const char *data, qsizetype length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        // A write interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        data += n;
        length -= n;
    }
    return 0;
}

// The mode of the file being replaced, else what a newly created file gets.
mode_t modeFor(const QByteArray &path) {
    struct stat existing {};
    // Only an existing regular file lends its permission bits; a missing path or a directory falls
    // back to the umask default.
    if (::stat(path.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and restored at once; the mask is
    // process-wide for that moment.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int ReplaceFileContents(const QString &fileName, const QByteArray &bytes) {
    const QByteArray path = QFile::encodeName(fileName);
    // mkostemp fills in the XXXXXX in place and creates the file beside the target, so the rename
    // below stays on one file system and replaces the old file in one step.
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int failure = writeAll(fd, bytes.constData(), bytes.size());
    // The mode is set and the data flushed to disk before the rename, so the name never points at
    // a file with the wrong mode or unwritten contents.
    if (!failure && (::fchmod(fd, modeFor(path)) != 0 || ::fsync(fd) != 0))
        failure = errno;
    // A close error is kept only when nothing failed before, so the first errno is the one
    // returned.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temporary.constData(), path.constData()) != 0)
        failure = errno;
    // On any failure the temporary file is removed and the original file is left as it was.
    if (failure)
        ::unlink(temporary.constData());
    return failure;
}

// Maps an errno from ReplaceFileContents() to a message; any other number is shown as a system
// error with its value.
QString FileErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入权限");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("已有同名的文件夹");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被另一个程序使用");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    default:
        return QStringLiteral("系统错误 %1").arg(errorNumber);
    }
}
