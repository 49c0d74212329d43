// SPDX-License-Identifier: MIT
#include "clinic/util/gbk.h"
#include "clinic/util/paths.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QTest>

class TestGbkPaths : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the expected GBK bytes; the byte length must equal their count, and decoding
    // must give the text back unless characters were lost.
    void gbkBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ascii") << QStringLiteral("Vit-C 5ml") << QByteArray("Vit-C 5ml");
        QTest::newRow("chinese") << QStringLiteral("单位") << QByteArray("\xB5\xA5\xCE\xBB");
        QTest::newRow("mixed") << QStringLiteral("×5支")
                               << QByteArray("\xA1\xC1"
                                             "5\xD6\xA7");
        QTest::newRow("empty") << QString() << QByteArray();
        // A character outside GBK becomes one '?', even when UTF-16 stores it as two units.
        QTest::newRow("not in gbk") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        // A lone surrogate also becomes one '?', and the characters around it are still encoded.
        QTest::newRow("lone high surrogate")
            << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") << QByteArray("a?b");
        QTest::newRow("lone high surrogate before chinese")
            << QChar(0xDBFF) + QStringLiteral("单") << QByteArray("?\xB5\xA5");
    }
    void gbkBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, gbk);
        QCOMPARE(Gbk::fromUnicode(text), gbk);
        QCOMPARE(Gbk::byteLength(text), gbk.size());
        // Rows containing '?' skip the round trip, because the lost characters cannot come back.
        if (!gbk.contains('?'))
            QCOMPARE(Gbk::toUnicode(gbk), text);
    }

    void cutShortBytesDecodeWithoutLoss() {
        // A lead byte cut off at the end decodes to U+FFFD instead of being dropped.
        QCOMPARE(Gbk::toUnicode(QByteArray("ab\xB5")), QStringLiteral("ab\uFFFD"));
    }

    void rootFollowsEnvironment() {
        // While a TempRoot is alive, every data file path is built under its path.
        TempRoot root;
        QCOMPARE(Paths::databaseFile(), root.path() + QStringLiteral("/D/Medvessa/chufang.mdb"));
        QCOMPARE(Paths::counterFile(), root.path() + QStringLiteral("/C/korvan/num.txt"));
        QCOMPARE(Paths::datePrefixFile(), root.path() + QStringLiteral("/C/korvan/time.txt"));
    }

    void rootDefaultsToXdgDataHome() {
        // With KORVAN_ROOT unset, the root falls back to XDG_DATA_HOME, or to ~/.local/share when
        // that is unset, with the program's folder name appended.
        qunsetenv("KORVAN_ROOT");
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "/tmp/xdg-test");
        QCOMPARE(Paths::root(), QStringLiteral("/tmp/xdg-test/KorvanMedvessa"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(Paths::root(), QDir::homePath() + QStringLiteral("/.local/share/KorvanMedvessa"));
        // The saved value is put back only when it was not empty, so an empty one ends up unset.
        if (!saved.isEmpty())
            qputenv("XDG_DATA_HOME", saved);
    }
};

QTEST_GUILESS_MAIN(TestGbkPaths)
#include "test_gbk_paths.moc"
