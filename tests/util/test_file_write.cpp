// SPDX-License-Identifier: MIT
// Why a file could not be written, as the user reads it.
#include "clinic/util/file_write.h"

#include <QTest>

#include <cerrno>

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    // Each errno value maps to its own text, except that EACCES and EROFS share the no-permission
    // text.
    void causesAreSaidInChinese_data() {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("磁盘空间不足");
        QTest::newRow("quota used up") << EDQUOT << QStringLiteral("磁盘配额已用完");
        QTest::newRow("permission denied") << EACCES << QStringLiteral("没有写入权限");
        QTest::newRow("read-only disk") << EROFS << QStringLiteral("没有写入权限");
        QTest::newRow("missing folder") << ENOENT << QStringLiteral("文件夹不存在");
        QTest::newRow("a folder of that name") << EISDIR << QStringLiteral("已有同名的文件夹");
        // A code without its own words falls back to a generic text carrying the number.
        QTest::newRow("without words of its own")
            << ENOEXEC << QStringLiteral("系统错误 %1").arg(ENOEXEC);
    }
    void causesAreSaidInChinese() {
        QFETCH(int, errorNumber);
        QFETCH(QString, text);
        QCOMPARE(FileErrorText(errorNumber), text);
    }

    // No cause shows the system's English words.
    void noCauseIsInEnglish() {
        // Covers errno values 1 to 133 and lets a character through only if it is no letter or
        // lies beyond ASCII, so digits, blanks and Chinese are allowed but a Latin word is not.
        for (int errorNumber = 1; errorNumber < 134; ++errorNumber) {
            const QString text = FileErrorText(errorNumber);
            for (const QChar c : text)
                QVERIFY2(!c.isLetter() || c.unicode() > 0x7f, qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestFileWrite)
#include "test_file_write.moc"
