// SPDX-License-Identifier: MIT
// RegexObject in the VBScript dialect, and the date numbers built on it.
#include "clinic/util/date_text.h"
#include "clinic/util/regex_object.h"

#include <QTest>

namespace {
// Three runs of ASCII digits joined by dashes, captured as year, month and day.
const QString kDatePattern = QStringLiteral("([0-9]{1,})-([0-9]{1,})-([0-9]{1,})");
}

class TestRegexObject : public QObject {
    Q_OBJECT

private slots:
    // The first match's year is followed by month and day, each padded to at least two digits:
    // 2024-3-5 gives 20240305.
    void dateTextToNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("one-digit month and day") << QStringLiteral("2024-3-5") << qint64(20240305);
        QTest::newRow("leading zeros") << QStringLiteral("2024-03-05") << qint64(20240305);
        QTest::newRow("two-digit fields") << QStringLiteral("2026-12-31") << qint64(20261231);
        QTest::newRow("text around the date")
            << QStringLiteral("就诊 2024-3-5 09:30 复诊") << qint64(20240305);
        QTest::newRow("first of two dates")
            << QStringLiteral("2024-3-5至2025-1-1") << qint64(20240305);
        QTest::newRow("four runs of digits") << QStringLiteral("2024-3-5-7") << qint64(20240305);
        // Three digits of month stay whole: "2024", "123" and "05" join to 202412305.
        QTest::newRow("three-digit month") << QStringLiteral("2024-123-5") << qint64(202412305);
        QTest::newRow("empty") << QString() << qint64(0);
        // Slashes, Chinese units and full-width digits do not fit the ASCII dash pattern, so the
        // number is 0.
        QTest::newRow("slashes") << QStringLiteral("2024/3/5") << qint64(0);
        QTest::newRow("chinese units") << QStringLiteral("2024年3月5日") << qint64(0);
        QTest::newRow("full-width digits") << QStringLiteral("２０２４-３-５") << qint64(0);
        // Twenty digits do not fit in 64 bits, so the result is 0 instead of a wrapped value.
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999-1-1") << qint64(0);
    }
    void dateTextToNumber() {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        QCOMPARE(DateTextToNumber(text), number);
    }

    // A pattern that compiles reports success even with no match; an absent match gives empty text
    // and position -2, while the group count still comes from the pattern, 3 here.
    void executeWithoutMatchSucceeds() {
        RegexObject regex;
        QVERIFY(regex.RegexExecute(kDatePattern, QStringLiteral("没有日期")));
        QCOMPARE(regex.RegexMatchCount(), 0);
        qsizetype position = 0;
        QCOMPARE(regex.RegexMatchText(1, &position), QString());
        QCOMPARE(position, qsizetype(-2));
        QCOMPARE(regex.RegexSubMatchCount(), 3);
        QCOMPARE(regex.RegexSubMatchText(1, 2), QString());
    }

    // A malformed pattern returns false and keeps the new pattern text, but clears the results of
    // the previous successful run, so counts are 0 and a replace gives empty text.
    void malformedPatternFails() {
        RegexObject regex;
        QVERIFY(regex.RegexExecute(kDatePattern, QStringLiteral("2024-3-5")));
        QVERIFY(!regex.RegexExecute(QStringLiteral("a\\"), QStringLiteral("a")));
        QVERIFY(!regex.RegexExecute(QStringLiteral("([0-9]"), QStringLiteral("2024-3-5")));
        QCOMPARE(regex.RegexGetPattern(), QStringLiteral("([0-9]"));
        QCOMPARE(regex.RegexMatchCount(), 0);
        QCOMPARE(regex.RegexSubMatchCount(), 0);
        QCOMPARE(regex.RegexMatchText(1), QString());
        QCOMPARE(regex.RegexReplace(QStringLiteral("x")), QString());
    }

    // Matches count from 1 and positions are GBK byte offsets: the day group "15" starts at 11,
    // which is 4 bytes of Chinese plus the 7 of "2024-3-".
    void groupsOfTheDatePattern() {
        RegexObject regex;
        QVERIFY(regex.RegexExecute(kDatePattern, QStringLiteral("日期2024-3-15，2025-1-2")));
        QCOMPARE(regex.RegexMatchCount(), 2);
        QCOMPARE(regex.RegexSubMatchCount(), 3);
        qsizetype position = 0;
        QCOMPARE(regex.RegexSubMatchText(2, 1, &position), QStringLiteral("2025"));
        QCOMPARE(position, qsizetype(15)); // 日期 4 bytes, "2024-3-15" 9, "，" 2
        QCOMPARE(regex.RegexSubMatchText(1, 3, &position), QStringLiteral("15"));
        QCOMPARE(position, qsizetype(11));
        // Group 4 and matches 0 and 3 are out of range, and give empty text and position -2.
        QCOMPARE(regex.RegexSubMatchText(1, 4, &position), QString());
        QCOMPARE(position, qsizetype(-2));
        QCOMPARE(regex.RegexMatchText(0), QString());
        QCOMPARE(regex.RegexMatchText(3), QString());
    }

    // Positions count GBK bytes: two Chinese characters in front put a match at byte 4, while
    // the character index is 2.
    void positionsAreGbkBytes_data() {
        // The position is that of the group itself: in "注1-1" group 2 starts at byte 4, not at the
        // earlier "1" at byte 2; a group that took no part gives empty text and -2.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("position");
        QTest::newRow("after two chinese") << "abc"
                                           << "两个abc" << 1 << 0 << "abc" << qsizetype(4);
        QTest::newRow("at start") << "abc"
                                  << "abc两个" << 1 << 0 << "abc" << qsizetype(0);
        QTest::newRow("second of equal matches") << "a"
                                                 << "aa" << 2 << 0 << "a" << qsizetype(1);
        QTest::newRow("group text also earlier in match")
            << "(\\d)-(\\d)"
            << "注1-1" << 1 << 2 << "1" << qsizetype(4);
        QTest::newRow("group that took no part") << "(a)|(b)"
                                                 << "b" << 1 << 1 << "" << qsizetype(-2);
        QTest::newRow("other group of it") << "(a)|(b)"
                                           << "b" << 1 << 2 << "b" << qsizetype(0);
    }
    void positionsAreGbkBytes() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(int, match);
        QFETCH(int, group);
        QFETCH(QString, text);
        QFETCH(qsizetype, position);
        RegexObject regex;
        QVERIFY(regex.RegexExecute(pattern, subject));
        // Starting at -1 shows that the call itself wrote the position, including the -2 for
        // missing groups.
        qsizetype found = -1;
        const QString result = group == 0 ? regex.RegexMatchText(match, &found)
                                          : regex.RegexSubMatchText(match, group, &found);
        QCOMPARE(result, text);
        QCOMPARE(found, position);
    }

    // With the last argument true, every #引号 in the pattern becomes a double quote before
    // compiling, and the stored pattern shows the replaced form; without it the placeholder is
    // matched literally.
    void quotePlaceholder() {
        RegexObject regex;
        const QString subject = QStringLiteral("say \"hi\" or #引号no#引号");
        QVERIFY(regex.RegexExecute(QStringLiteral("#引号\\w+#引号"), subject, {}, {}, {}, true));
        QCOMPARE(regex.RegexGetPattern(), QStringLiteral("\"\\w+\""));
        QCOMPARE(regex.RegexMatchCount(), 1);
        QCOMPARE(regex.RegexMatchText(1), QStringLiteral("\"hi\""));
        QVERIFY(regex.RegexExecute(QStringLiteral("#引号\\w+#引号"), subject));
        QCOMPARE(regex.RegexGetPattern(), QStringLiteral("#引号\\w+#引号"));
        QCOMPARE(regex.RegexMatchText(1), QStringLiteral("#引号no#引号"));
    }

    void options_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<std::optional<bool>>("caseSensitive");
        QTest::addColumn<std::optional<bool>>("multiline");
        QTest::addColumn<std::optional<bool>>("global");
        QTest::addColumn<QStringList>("matches");
        const std::optional<bool> none;
        // By default matching ignores case, is multiline with CR LF taken as one line break, and
        // is global; an empty match moves one character on, so "|b" on "b" matches empty twice
        // instead of matching b.
        QTest::newRow("case ignored by default")
            << "vit"
            << "Vit-C VIT" << none << none << none << QStringList{"Vit", "VIT"};
        QTest::newRow("case-sensitive")
            << "vit"
            << "Vit-C vit" << std::optional(true) << none << none << QStringList{"vit"};
        QTest::newRow("multiline by default, CR LF lines")
            << "^.+$"
            << "ab\r\ncd" << none << none << none << QStringList{"ab", "cd"};
        QTest::newRow("not multiline: $ only at the end")
            << "b$"
            << "ab\n"
            << none << std::optional(false) << none << QStringList{};
        QTest::newRow("not global: first match only")
            << "a"
            << "aaa" << none << none << std::optional(false) << QStringList{"a"};
        QTest::newRow("one step past an empty match")
            << "|b"
            << "b" << none << none << none << QStringList{"", ""};
        QTest::newRow("unicode escape")
            << "[\\u4e00-\\u9fa5]+"
            << "Vit注射液12" << none << none << none << QStringList{"注射液"};
        // \d is ASCII only, [] matches nothing, [^] matches any character including newline, a
        // back reference to an unset group matches empty, \v is only the vertical tab, and an
        // escaped letter without meaning stands for itself.
        QTest::newRow("digit class is ASCII")
            << "\\d+"
            << "１２ 34" << none << none << none << QStringList{"34"};
        QTest::newRow("empty class matches nothing")
            << "a[]"
            << "a]" << none << none << none << QStringList{};
        QTest::newRow("negated empty class matches any character")
            << "a[^]b"
            << "a\nb" << none << none << none << QStringList{"a\nb"};
        QTest::newRow("reference to an unset group matches empty")
            << "(a)?\\1b"
            << "b" << none << none << none << QStringList{"b"};
        QTest::newRow("\\v is the vertical tab only")
            << "a\\vb"
            << "a\nb a\vb" << none << none << none << QStringList{"a\vb"};
        QTest::newRow("lone surrogate in the subject")
            << "a" << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("a") << none << none
            << none << QStringList{"a", "a"};
        QTest::newRow("escaped letter without meaning")
            << "\\A\\z"
            << "Az" << none << none << none << QStringList{"Az"};
    }
    void options() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(std::optional<bool>, caseSensitive);
        QFETCH(std::optional<bool>, multiline);
        QFETCH(std::optional<bool>, global);
        QFETCH(QStringList, matches);
        RegexObject regex;
        QVERIFY(regex.RegexExecute(pattern, subject, caseSensitive, multiline, global));
        QStringList found;
        // Matches are read by index from 1 up to the count, in subject order.
        for (int i = 1; i <= regex.RegexMatchCount(); ++i)
            found << regex.RegexMatchText(i);
        QCOMPARE(found, matches);
    }

    void replace_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<std::optional<bool>>("global");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        const std::optional<bool> none;
        // $n inserts a group, $& the whole match, $$ a dollar, $` the text before and $' the text
        // after; $0 and $4 stay literal with three groups, and $10 reads as $1 followed by 0.
        QTest::newRow("groups") << kDatePattern << "诊2024-3-5" << none << "$3/$2/$1"
                                << "诊5/3/2024";
        QTest::newRow("whole match and dollar") << "\\d+"
                                                << "a1b22" << none << "[$&]$$"
                                                << "a[1]$b[22]$";
        QTest::newRow("before and after") << "b"
                                          << "abc" << none << "<$`|$'>"
                                          << "a<a|c>c";
        QTest::newRow("no group 0 or 4") << kDatePattern << "1-2-3" << none << "$0$4"
                                         << "$0$4";
        QTest::newRow("$10 with three groups is $1 and 0")
            << kDatePattern << "1-2-3" << none << "$10"
            << "10";
        QTest::newRow("first match only") << "a"
                                          << "aaa" << std::optional(false) << "b"
                                          << "baa";
        QTest::newRow("every match") << "a"
                                     << "aaa" << none << "b"
                                     << "bbb";
        // x* matches empty before a, before b and at the end, so three dashes are inserted.
        QTest::newRow("empty matches") << "x*"
                                       << "ab" << none << "-"
                                       << "-a-b-";
    }
    void replace() {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(std::optional<bool>, global);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        RegexObject regex;
        QVERIFY(regex.RegexExecute(pattern, subject, {}, {}, global));
        QCOMPARE(regex.RegexReplace(replacement), result);
    }

    void copyIsIndependent() {
        RegexObject regex;
        QVERIFY(regex.RegexExecute(kDatePattern, QStringLiteral("2024-3-5")));
        // The copy keeps its own pattern and matches, so running the original again leaves the
        // copy untouched.
        const RegexObject copy = regex;
        QVERIFY(regex.RegexExecute(QStringLiteral("x"), QStringLiteral("y")));
        QCOMPARE(copy.RegexGetPattern(), kDatePattern);
        QCOMPARE(copy.RegexMatchText(1), QStringLiteral("2024-3-5"));
        QCOMPARE(regex.RegexMatchCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRegexObject)
#include "test_regex_object.moc"
