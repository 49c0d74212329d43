// SPDX-License-Identifier: MIT
// Pinyin initials of medicine names: the walk over GBK bytes and the table's coverage.
#include "clinic/util/gbk.h"
#include "clinic/util/pinyin.h"
#include "clinic/util/pinyin_table.h"

#include <QTest>

class TestPinyin : public QObject {
    Q_OBJECT

private slots:
    // ASCII letters are lowercased and digits kept, Chinese characters give their first pinyin
    // letter, and everything else is dropped: "Vit-C 注射液(2ml)×5支" gives v i t c, z s y, 2 m l, 5,
    // z.
    void initialsOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("worked example")
            << QStringLiteral("Vit-C 注射液(2ml)×5支") << QStringLiteral("vitczsy2ml5z");
        QTest::newRow("upper case") << QStringLiteral("Zn5") << QStringLiteral("zn5");
        QTest::newRow("lower case") << QStringLiteral("zn5") << QStringLiteral("zn5");
        QTest::newRow("chinese") << QStringLiteral("注射液") << QStringLiteral("zsy");
        QTest::newRow("symbol before digit") << QStringLiteral("×5支") << QStringLiteral("5z");
        // Full-width letters and digits give nothing; only the ASCII letter a counts.
        QTest::newRow("full-width forms") << QStringLiteral("，·（Ａ１）a") << QStringLiteral("a");
        QTest::newRow("quotes and bar") << QStringLiteral("a\"b'c|d") << QStringLiteral("abcd");
        QTest::newRow("punctuation only") << QStringLiteral(" -+()[]/.,;") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("medicine readings")
            << QStringLiteral("人参白术长效川芎止咳") << QStringLiteral("rsbzcxcxzk");
        // In 重组, 重 reads chong and gives c.
        QTest::newRow("recombinant reads chong")
            << QStringLiteral("重组人胰岛素注射液") << QStringLiteral("czrydszsy");
        // A character with several readings takes the first one listed for it.
        QTest::newRow("polyphonic takes first reading")
            << QStringLiteral("朝") << QStringLiteral("c");
        // 丄 is 0x81 0x41: its trail byte is 'A' but must not count as a letter.
        QTest::newRow("ascii trail byte") << QStringLiteral("丄7") << QStringLiteral("s7");
        // A character outside GBK is encoded as '?', which gives no initial.
        QTest::newRow("not in gbk") << QStringLiteral("a\U0001F600b") << QStringLiteral("ab");
    }
    void initialsOfText() {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    // On raw GBK bytes, a byte from 0x81 up starts a pair and takes the next byte as its trail,
    // whatever that byte is; a lead byte with nothing after it is dropped.
    void initialsOfBytes_data() {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<QByteArray>("initials");
        QTest::newRow("cut-short lead byte") << QByteArray("ab\xD6") << QByteArray("ab");
        // The digit 5 is taken as the trail of the pair starting at 0xD6, so only z stays.
        QTest::newRow("lead byte swallows digit") << QByteArray("\xD6"
                                                                "5z")
                                                  << QByteArray("z");
        QTest::newRow("trail byte in ascii range") << QByteArray("\x81\x41"
                                                                 "b")
                                                   << QByteArray("sb"); // 0x8141 is 丄 (shàng)
        // 0x80 and 0xFF never start a pair and are each skipped alone.
        QTest::newRow("bytes 0x80 and 0xFF") << QByteArray("\x80"
                                                           "a\xFF"
                                                           "b")
                                             << QByteArray("ab");
        QTest::newRow("control characters") << QByteArray("a\r\n\tb") << QByteArray("ab");
    }
    void initialsOfBytes() {
        QFETCH(QByteArray, gbk);
        QFETCH(QByteArray, initials);
        QCOMPARE(PinyinInitialsOfGbk(gbk), initials);
    }

    // Every Chinese character of code page 936 has an initial, apart from the few ideographs
    // for which no Mandarin reading is recorded.
    void everyChineseCharacterHasAnInitial() {
        // Ideographs that have no recorded Mandarin reading, which are excused from the check
        // below.
        const QString unread = QStringLiteral("桛﨎﨏﨓﨔﨟﨡﨣﨤﨧﨨﨩");
        QString missing;
        int ideographs = 0;
        // Tries every lead byte 0x81 to 0xFE with every trail byte 0x40 to 0xFE, keeps only codes
        // that decode to one Han letter, and needs exactly one initial from each.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char bytes[] = {char(lead), char(trail)};
                const QString text = Gbk::toUnicode(QByteArray(bytes, 2));
                if (text.size() != 1 || text[0].script() != QChar::Script_Han ||
                    text[0].category() != QChar::Letter_Other)
                    continue;
                ++ideographs;
                if (PinyinInitialsOfGbk(QByteArrayView(bytes, 2)).size() != 1 &&
                    !unread.contains(text))
                    missing += text;
            }
        }
        QCOMPARE(missing, QString());
        // U+4E00 to U+9FA5 is 0x51A6, or 20902, characters, and 21 more come from the
        // compatibility block.
        QCOMPARE(ideographs, 20902 + 21); // U+4E00..U+9FA5 and the compatibility ideographs
    }
};

QTEST_GUILESS_MAIN(TestPinyin)
#include "test_pinyin.moc"
