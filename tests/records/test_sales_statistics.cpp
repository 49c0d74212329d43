// SPDX-License-Identifier: MIT
// Day totals, the chart's scale and the summary line of the visit statistics, and the
// medicine usage tally, without windows.
#include "clinic/billing/money.h"
#include "clinic/records/drug_usage.h"
#include "clinic/records/visit_statistics.h"
#include "clinic/util/gbk.h"

#include <QTest>

namespace {

// "date|amount" per visit, in ID order.
VisitSummary walk(const QStringList &visits) {
    DayWalk days;
    // Each string is split at its first '|': the date is what comes before it and the amount is
    // everything after it, so "2024-03-01|" gives a visit with an empty amount.
    for (const QString &visit : visits)
        days.addVisit(visit.section(u'|', 0, 0), visit.section(u'|', 1));
    return days.finish();
}

// Turns cents into the text the expected columns use, so a day of 1000 cents compares as "10" and
// one of 3284 cents as "32.84".
QStringList centsTexts(const QList<qint64> &cents) {
    QStringList texts;
    for (qint64 c : cents)
        texts << Money::AmountText(c);
    return texts;
}

// The catalogue as the LIKE query reads it: the price of the last "name=price" entry whose
// name contains the asked one.
PriceLookup catalogueLookup(const QStringList &catalogue, int *calls = nullptr) {
    // The lambda copies the list and the counter pointer. When a counter is given, it counts every
    // lookup, so a test can see how often the catalogue is asked. contains("") is true for every
    // entry, so an empty name gets the last entry's price. A name that matches nothing gets an
    // empty optional.
    return [catalogue, calls](const QString &name) -> std::optional<QString> {
        if (calls)
            ++*calls;
        std::optional<QString> price;
        for (const QString &entry : catalogue) {
            // Later matches overwrite earlier ones, which is what makes the last matching entry
            // win.
            if (entry.section(u'=', 0, 0).contains(name))
                price = entry.section(u'=', 1);
        }
        return price;
    };
}

// Joins the five fields of each row with '|', so a whole tally compares as one list of texts. A
// price or amount that is absent shows as an empty field.
QStringList rowTexts(const QList<DrugUsageRow> &rows) {
    QStringList texts;
    for (const auto &r : rows)
        texts << QStringList{r.name, r.quantity, r.unit, r.price, r.amount}.join(u'|');
    return texts;
}

} // namespace

// Runs without windows. Each *_data slot supplies rows of data to the test slot of the same name,
// and QTEST compares results with the columns by name.
class TestSalesStatistics : public QObject {
    Q_OBJECT

private slots:
    void dayWalk_data();
    void dayWalk();
    void aYearOfVisitsSumsToTheCent();
    void countedLine_data();
    void countedLine();
    void tally_data();
    void tally();
    void rememberedPricesGiveTheSameRows();
};

// The axis column is the integer part of the largest day's total times 1.2, truncated, but it is
// lifted to reach at least that day's bar. For example, a day of 32.84 gives 32 × 1.2 = 38.4, so
// the axis is 38.
void TestSalesStatistics::dayWalk_data() {
    QTest::addColumn<QStringList>("visits");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("dayTotals");
    QTest::addColumn<qint64>("axisMaximum");
    QTest::addColumn<QString>("summary");

    // With no visits, the count, total and average all read 0 and the axis is 0.
    QTest::newRow("no visits") << QStringList{} << QStringList{} << QStringList{} << qint64(0)
                               << "门诊数：0 次, 总金额：0 元。人均消费：0 元。";
    QTest::newRow("one day: 1.2 x the integer part of its total")
        << QStringList{"2024-03-05|12.34", "2024-03-05|20.5"} << QStringList{"2024-03-05"}
        << QStringList{"32.84"} << qint64(38)
        << "门诊数：2 次, 总金额：32.84 元。人均消费：16.42 元。";
    QTest::newRow("largest day last")
        << QStringList{"2024-03-01|10", "2024-03-02|20", "2024-03-03|55.5"}
        << QStringList{"2024-03-01", "2024-03-02", "2024-03-03"} << QStringList{"10", "20", "55.5"}
        << qint64(66) << "门诊数：3 次, 总金额：85.5 元。人均消费：28.5 元。";
    QTest::newRow("largest day first")
        << QStringList{"2024-03-01|99.9", "2024-03-02|20"}
        << QStringList{"2024-03-01", "2024-03-02"} << QStringList{"99.9", "20"} << qint64(118)
        << "门诊数：2 次, 总金额：119.9 元。人均消费：59.95 元。";
    // A date that already has a bar starts no new day, and its amount goes to the day being
    // summed. So 5 + 7 makes 12 for 2024-03-01, while 2024-03-02 keeps 10; the axis is 12 × 1.2 =
    // 14.4, truncated to 14, and 22 / 3 rounds to 7.33.
    QTest::newRow("a later visit of an earlier day joins the day being summed")
        << QStringList{"2024-03-02|10", "2024-03-01|5", "2024-03-02|7"}
        << QStringList{"2024-03-02", "2024-03-01"} << QStringList{"10", "12"} << qint64(14)
        << "门诊数：3 次, 总金额：22 元。人均消费：7.33 元。";
    // An empty amount counts as a visit worth 0 and is not reported as unreadable, so the average
    // is 8 / 2 = 4.
    QTest::newRow("unsettled visit counts with 0")
        << QStringList{"2024-03-01|", "2024-03-01|8"} << QStringList{"2024-03-01"}
        << QStringList{"8"} << qint64(9) << "门诊数：2 次, 总金额：8 元。人均消费：4 元。";
    // The scale comes from the largest day, 10, and 10 × 1.2 = 12. The 9.99 day plays no part in
    // it.
    QTest::newRow("9.99 and 10.0: scale 10, axis 12")
        << QStringList{"2024-03-01|9.99", "2024-03-02|10.0"}
        << QStringList{"2024-03-01", "2024-03-02"} << QStringList{"9.99", "10"} << qint64(12)
        << "门诊数：2 次, 总金额：19.99 元。人均消费：10 元。";
    // 2.675 rounds to 2.68, 1.004 rounds to 1.00, and the trailing 元 of 3元 is dropped, giving
    // 6.68. The average 6.68 / 3 = 2.2266… rounds to 2.23, and the axis is 6 × 1.2 = 7.2,
    // truncated to 7.
    QTest::newRow("amounts rounded to cents, half away from zero")
        << QStringList{"2024-03-01|2.675", "2024-03-01|1.004", "2024-03-01|3元"}
        << QStringList{"2024-03-01"} << QStringList{"6.68"} << qint64(7)
        << "门诊数：3 次, 总金额：6.68 元。人均消费：2.23 元。";
    // 0.03 / 2 = 0.015 rounds up to 0.02. The axis, 0 × 1.2 = 0, is lifted to 1 so that it reaches
    // the 0.03 bar.
    QTest::newRow("average rounds half a cent up")
        << QStringList{"2024-03-01|0.01", "2024-03-01|0.02"} << QStringList{"2024-03-01"}
        << QStringList{"0.03"} << qint64(1) << "门诊数：2 次, 总金额：0.03 元。人均消费：0.02 元。";
    // The axis reaches at least the tallest bar, where 1.2 x its integer part falls short.
    QTest::newRow("a day of 4.9: axis 5, not 4")
        << QStringList{"2024-03-01|4.9"} << QStringList{"2024-03-01"} << QStringList{"4.9"}
        << qint64(5) << "门诊数：1 次, 总金额：4.9 元。人均消费：4.9 元。";
    // Amounts are read from their text to the cent, at any size.
    QTest::newRow("cents kept above 131072")
        << QStringList{"2024-03-01|131072.01", "2024-03-01|0.01"} << QStringList{"2024-03-01"}
        << QStringList{"131072.02"} << qint64(157286)
        << "门诊数：2 次, 总金额：131072.02 元。人均消费：65536.01 元。";
    // 9876543 × 1.2 = 11851851.6 is truncated to 11851851. The total 11111111.10 prints without
    // its trailing zero.
    QTest::newRow("millions to the cent")
        << QStringList{"2024-03-01|1234567.89", "2024-03-02|9876543.21"}
        << QStringList{"2024-03-01", "2024-03-02"} << QStringList{"1234567.89", "9876543.21"}
        << qint64(11851851) << "门诊数：2 次, 总金额：11111111.1 元。人均消费：5555555.55 元。";
    // 2.6999998 rounds to 2.70 and 0.005 rounds to 0.01, giving 2.71. The average 1.355 rounds to
    // 1.36, and the axis 2 × 1.2 = 2.4 is lifted to 3 to reach the bar.
    QTest::newRow("a stored single-precision tail rounds to its cents")
        << QStringList{"2024-03-01|2.6999998", "2024-03-01|0.005"} << QStringList{"2024-03-01"}
        << QStringList{"2.71"} << qint64(3) << "门诊数：2 次, 总金额：2.71 元。人均消费：1.36 元。";
    // Only "  1.5e2" (150) and "007.10" (7.1) are read as amounts. "-0.5", "+12.345元" and "元12"
    // still count as visits but are reported as not amounts. The average divides by the two visits
    // that were read: 157.1 / 2 = 78.55.
    QTest::newRow("read as the desk reads an amount: blanks, exponent, leading zeros")
        << QStringList{"2024-03-01|  1.5e2", "2024-03-01|-0.5", "2024-03-01|+12.345元",
                       "2024-03-01|元12", "2024-03-01|007.10"}
        << QStringList{"2024-03-01"} << QStringList{"157.1"} << qint64(188)
        << "门诊数：5 次, 总金额：157.1 元。人均消费：78.55 元。"
           "另有 3 次就诊的总价不是金额，未计入。";
    // A stored total that is no amount is neither 0 nor a fragment: it is said.
    QTest::newRow("totals that are no amount are said")
        << QStringList{"2024-03-01|12", "2024-03-01|abc", "2024-03-02|100000002004087734272",
                       "2024-03-02|-5"}
        << QStringList{"2024-03-01", "2024-03-02"} << QStringList{"12", "0"} << qint64(14)
        << "门诊数：4 次, 总金额：12 元。人均消费：12 元。另有 3 次就诊的总价不是金额，未计入。";
    // "2024-3-1" and "2024-03-01" name the same calendar day but are different texts, so they make
    // two bars. The axis is 2 × 1.2 = 2.4, truncated to 2.
    QTest::newRow("dates are compared as texts")
        << QStringList{"2024-3-1|1", "2024-03-01|2"} << QStringList{"2024-3-1", "2024-03-01"}
        << QStringList{"1", "2"} << qint64(2) << "门诊数：2 次, 总金额：3 元。人均消费：1.5 元。";
}

// Only the visits column is fetched by hand. The other four columns are compared through QTEST,
// against the walk's days, its day totals as text, the axis and the summary line.
void TestSalesStatistics::dayWalk() {
    QFETCH(QStringList, visits);
    const VisitSummary summary = walk(visits);
    QTEST(summary.days, "days");
    QTEST(centsTexts(summary.dayCents), "dayTotals");
    QTEST(AxisMaximum(summary), "axisMaximum");
    QTEST(SummaryLine(summary), "summary");
}

// A busy year: a hundred visits of 16.3 a day. Summed in single precision the total drifts
// by whole yuan.
void TestSalesStatistics::aYearOfVisitsSumsToTheCent() {
    DayWalk days;
    const QDate first(2024, 1, 1);
    // i / 100 gives each of the 365 days exactly 100 visits of 16.3, so every day sums to 1630
    // yuan, which is 163000 cents.
    for (int i = 0; i < 36500; ++i)
        days.addVisit(first.addDays(i / 100).toString(Qt::ISODate), u"16.3");
    const VisitSummary summary = days.finish();
    QCOMPARE(summary.days.size(), 365);
    QCOMPARE(summary.dayCents.first(), 163000);
    QCOMPARE(summary.dayCents.last(), 163000);
    // 36500 visits × 1630 cents = 59495000 cents, with no drift from adding the same amount many
    // times.
    QCOMPARE(summary.totalCents, qint64(59495000));
    // 594950 / 36500 = 16.3, so the average comes back exactly.
    QCOMPARE(SummaryLine(summary), "门诊数：36500 次, 总金额：594950 元。人均消费：16.3 元。");
    // This overload takes only the scale, the largest day of 1630, and gives 1630 × 1.2 = 1956.
    QCOMPARE(AxisMaximum(summary.scaleMaximum), 1956);
}

// A line counts only when it holds ×. The name is the text before the last blank, and the quantity
// is the digits after ×, with any decimal point dropped, so 1.5 reads as 15.
void TestSalesStatistics::countedLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unit");

    QTest::newRow("medicine line") << "阿莫西林胶囊 0.25g×24粒" << true << "阿莫西林胶囊"
                                   << "24"
                                   << "粒";
    QTest::newRow("usage line without ×") << "   用法：口服 一次2粒" << false << ""
                                          << ""
                                          << "";
    QTest::newRow("blank line") << "" << false << ""
                                << ""
                                << "";
    QTest::newRow("usage line with × is counted")
        << "   用法：口服 一日3次×7天" << true << "   用法：口服"
        << "7"
        << "天";
    QTest::newRow("pack count with a decimal point")
        << "维生素C片 0.1g×1.5盒" << true << "维生素C片"
        << "15"
        << "盒";
    // With no blank in the line, the name is empty, but the line is still counted.
    QTest::newRow("no blank: empty name") << "葡萄糖×2瓶" << true << ""
                                          << "2"
                                          << "瓶";
    QTest::newRow("name before the last blank") << "复方 甘草片 100片×1瓶" << true << "复方 甘草片"
                                                << "1"
                                                << "瓶";
    // Here the × lies before the last blank, so the name keeps it and the quantity 100 comes from
    // the last word.
    QTest::newRow("× only before the last word: the whole word is read")
        << "纱布×块 100片" << true << "纱布×块"
        << "100"
        << "片";
    // Only the digits after the last × give the quantity, so 10 is not read.
    QTest::newRow("digits after the last × only") << "注射液 2ml×10支×5" << true << "注射液"
                                                  << "5"
                                                  << "5";
    // The unit is taken from the end of the line, so two ASCII digits become the unit "10".
    QTest::newRow("two ASCII bytes as unit") << "注射液 2ml×10" << true << "注射液"
                                             << "10"
                                             << "10";
    // With nothing after ×, the quantity is empty and the × itself is read as the unit.
    QTest::newRow("nothing after ×") << "棉签 大号×" << true << "棉签"
                                     << ""
                                     << "×";
    QTest::newRow("one-byte word") << "胶布 ×" << true << "胶布"
                                   << ""
                                   << "×";
    // The × is searched for as a whole character of the GBK text, so the same bytes spread across
    // two characters do not count.
    QTest::newRow("× spelt by two characters' bytes is no ×") << "丁六 100片" << false << ""
                                                              << ""
                                                              << "";
}

void TestSalesStatistics::countedLine() {
    QFETCH(QString, line);
    QFETCH(bool, counted);
    // The line is encoded to GBK first because ParseCountedLine works on bytes. quantityDigits
    // holds only ASCII digits, hence fromLatin1.
    const auto parsed = ParseCountedLine(Gbk::fromUnicode(line));
    QCOMPARE(parsed.has_value(), counted);
    if (!parsed)
        return;
    QTEST(Gbk::toUnicode(parsed->name), "name");
    QTEST(QString::fromLatin1(parsed->quantityDigits), "quantity");
    QTEST(Gbk::toUnicode(parsed->unit), "unit");
}

void TestSalesStatistics::tally_data() {
    QTest::addColumn<QString>("prescriptions");
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QStringList>("rows");

    // Catalogue names carry their strength and pack, so a shorter prescribed name such as 复方甘草片
    // still finds its row through contains.
    const QStringList catalogue{"阿莫西林胶囊 0.25g×24粒=6.5", "复方甘草片 100片=3.2",
                                "维生素C片 0.1g×100片=0.05"};
    QTest::newRow("no prescriptions") << "" << catalogue << QStringList{};
    // Lines without ×, such as the usage lines here, are skipped. The two visits add 2 + 3 = 5
    // boxes, and 5 × 6.5 = 32.5.
    QTest::newRow("one medicine in two visits")
        << "\r\n阿莫西林胶囊 0.25g×2盒\r\n   用法：口服\r\n\r\n"
           "\r\n阿莫西林胶囊 0.25g×3盒\r\n   用法：口服\r\n\r\n"
        << catalogue << QStringList{"阿莫西林胶囊|5|盒|6.5|32.5"};
    // Rows keep the order in which each name is first met, whatever the visit order: 1 + 2 = 3
    // bottles at 3.2, and 2 + 1 = 3 boxes at 6.5.
    QTest::newRow("rows in the order their names are first met")
        << "\r\n复方甘草片 100片×1瓶\r\n\r\n阿莫西林胶囊 0.25g×2盒\r\n\r\n"
           "\r\n阿莫西林胶囊 0.25g×1盒\r\n复方甘草片 100片×2瓶\r\n"
        << catalogue << QStringList{"复方甘草片|3|瓶|3.2|9.6", "阿莫西林胶囊|3|盒|6.5|19.5"};
    // The usage line's text matches no catalogue name, so it takes 0.05 from the line before: 7 ×
    // 0.05 = 0.35. The vitamin line gives 15 × 0.05 = 0.75.
    QTest::newRow("a usage line with × counts under its text")
        << "\r\n维生素C片 0.1g×1.5盒\r\n   用法：口服 一日3次×7天\r\n"
        << catalogue << QStringList{"维生素C片|15|盒|0.05|0.75", "   用法：口服|7|天|0.05|0.35"};
    // The first unknown name has no line before it, so its price is empty and its amount 0. 自备药
    // takes 3.2 from the line before when it is first met and keeps that price, so 4 + 6 = 10 bags
    // give 32, even though its second line follows a 6.5 line.
    QTest::newRow("an unknown name takes the price of the line before")
        << "\r\n未录药 一片×2片\r\n复方甘草片 100片×1瓶\r\n自备药 10g×4袋\r\n"
           "阿莫西林胶囊 0.25g×1盒\r\n自备药 10g×6袋\r\n"
        << catalogue
        << QStringList{"未录药|2|片||0", "复方甘草片|1|瓶|3.2|3.2", "自备药|10|袋|3.2|32",
                       "阿莫西林胶囊|1|盒|6.5|6.5"};
    // The empty name matches every entry, so it takes the last one, 0.05: 2 × 0.05 = 0.1.
    QTest::newRow("no blank: the empty name takes the last catalogue row")
        << "\r\n葡萄糖×2瓶\r\n"
        << catalogue << QStringList{"|2|瓶|0.05|0.1"};
    // Without digits, the quantity is empty and the amount is 0, while the price is still shown.
    QTest::newRow("no digits: empty quantity, amount 0")
        << "\r\n复方甘草片 大瓶×\r\n"
        << catalogue << QStringList{"复方甘草片||×|3.2|0"};
    // The price column keeps the catalogue text 0.125. The amount uses 0.13, rounded half away
    // from zero, so 3 × 0.13 = 0.39.
    QTest::newRow("price read to the cent as the desk bills it, then multiplied")
        << "\r\n维生素C片 0.1g×3片\r\n"
        << QStringList{"维生素C片=0.125"} << QStringList{"维生素C片|3|片|0.125|0.39"};
    // A price that cannot be read is shown as written, and the amount is left empty rather than 0.
    QTest::newRow("a price that is no amount gives no amount")
        << "\r\n维生素C片 0.1g×3片\r\n"
        << QStringList{"维生素C片=面议"} << QStringList{"维生素C片|3|片|面议|"};
}

void TestSalesStatistics::tally() {
    QFETCH(QString, prescriptions);
    QFETCH(QStringList, catalogue);
    // The prescriptions are encoded to GBK because TallyDrugUsage reads bytes.
    QTEST(rowTexts(TallyDrugUsage(Gbk::fromUnicode(prescriptions), catalogueLookup(catalogue))),
          "rows");
}

// Remembering prices asks the catalogue once per name and changes no figure, also where a
// name without a price takes a neighbour's.
void TestSalesStatistics::rememberedPricesGiveTheSameRows() {
    const QStringList catalogue{"阿莫西林胶囊 0.25g×24粒=6.5", "复方甘草片 100片=3.2"};
    QString text;
    // Odd and even visits alternate, so each of the two medicines appears 25 times and 自备药 appears
    // in all 50 visits.
    for (int visit = 0; visit < 50; ++visit) {
        text += visit % 2 ? QStringLiteral("\r\n复方甘草片 100片×1瓶\r\n自备药 10g×2袋\r\n")
                          : QStringLiteral("\r\n阿莫西林胶囊 0.25g×2盒\r\n自备药 10g×2袋\r\n");
    }
    const QByteArray gbk = Gbk::fromUnicode(text);
    int calls = 0;
    const auto remembered = TallyDrugUsage(gbk, RememberPrices(catalogueLookup(catalogue, &calls)));
    // Three distinct names are met, and each is asked once. 自备药 finds no price and is still asked
    // only once.
    QCOMPARE(calls, 3);
    QCOMPARE(rowTexts(remembered), rowTexts(TallyDrugUsage(gbk, catalogueLookup(catalogue))));
    // 自备药 is first met after an amoxicillin line, so it keeps 6.5: 50 × 2 = 100 bags give 650, and
    // 25 bottles × 3.2 = 80.
    QCOMPARE(rowTexts(remembered),
             (QStringList{"阿莫西林胶囊|50|盒|6.5|325", "自备药|100|袋|6.5|650",
                          "复方甘草片|25|瓶|3.2|80"}));
}

QTEST_GUILESS_MAIN(TestSalesStatistics)
#include "test_sales_statistics.moc"
