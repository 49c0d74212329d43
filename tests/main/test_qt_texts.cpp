// SPDX-License-Identifier: MIT
// Qt's standard buttons and dialogs speak Chinese once the program's start-up texts are in.
#include "clinic/util/window_helpers.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestQtTexts : public QObject {
    Q_OBJECT

private slots:
    // Every row below depends on the start-up texts being installed, so a failed install stops the
    // whole test case here instead of letting each row fail for a reason that is harder to see.
    void initTestCase() { QVERIFY(InstallQtChineseTexts()); }
    void standardButtonsReadChinese_data();
    void standardButtonsReadChinese();
    void messageBoxOkButtonReadsChinese();
};

void TestQtTexts::standardButtonsReadChinese_data() {
    // The standard button is stored as an int column and turned back into a
    // QDialogButtonBox::StandardButton in the test, one row per button.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
    QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("打开");
    QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("保存");
}

void TestQtTexts::standardButtonsReadChinese() {
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto standard = QDialogButtonBox::StandardButton(button);
    // A box holding only the one standard button, so button(standard) always finds it.
    QDialogButtonBox box{standard};
    // Accelerator marks such as "(&O)" are not part of what the user reads.
    QString shown = box.button(standard)->text();
    // The pattern drops a bracketed accelerator like "(&S)" and then any bare ampersand, so
    // "保存(&S)" and "&保存" both compare as "保存".
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    QCOMPARE(shown, text);
}

void TestQtTexts::messageBoxOkButtonReadsChinese() {
    // A message box built with only its Ok button shows the same translated text as the dialog
    // button box.
    QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("保存成功"),
                    QMessageBox::Ok);
    QString shown = box.button(QMessageBox::Ok)->text();
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    QCOMPARE(shown, QStringLiteral("确定"));
}

QTEST_MAIN(TestQtTexts)
#include "test_qt_texts.moc"
