// SPDX-License-Identifier: MIT
// The catalogue window over a small known catalogue, with the steps a user takes in it.
#pragma once

#include "clinic/desk/report_list.h"
#include "clinic/records/medicine_window.h"
#include "clinic/util/pinyin.h"
#include "tests/support/clinic_fixture.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QTest>

// yaoname, yongfa, danwei, danjia, douwei, fenlei; ping is taken from the name.
using CatalogueRows = QList<QStringList>;

inline const CatalogueRows kSmallCatalogue = {
    {"葡萄糖注射液 250ml", "静脉滴注", "瓶", "3.5", "A1", "西成药·输液"},
    {"氯化钠注射液 100ml", "静脉滴注", "瓶", "2", "A2", "西成药·输液"},
    {"阿莫西林胶囊 0.25g", "口服", "盒", "6.5", "B1", "西成药·抗生素"},
    {"板蓝根颗粒 10g", "冲服", "袋", "1.2", "", "西成药·中成药"},
    {"黄芪 ", "", "g", "0.1", "C3", "中药"},
    {"注射费 ", "", "次", "1", "", "收费项目"},
    {"口服 ", "", "次", "", "", "用法"},
    {"甘草", "", "g", "0.08", "C4", "中药"},
};

class MedicineCatalogue {
public:
    explicit MedicineCatalogue(const CatalogueRows &rows = kSmallCatalogue) {
        QVERIFY(f.databaseOpened);
        QVERIFY(db().execute(QStringLiteral("delete from yaopin")));
        for (const QStringList &row : rows) {
            QVERIFY(db().execute(
                QStringLiteral("insert into yaopin (yaoname,yongfa,danwei,danjia,"
                               "douwei,ping,fenlei) values (?,?,?,?,?,?,?)"),
                {row[0], row[1], row[2], row[3], row[4], PinyinInitials(row[0]), row[5]}));
        }
        w = f.open<MedicineWindow>(WorkWindowKind::Medicine);
        QVERIFY(w != nullptr);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        ready = true;
    }

    Connection &db() { return f.main.数据库连接1; }

    QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < w->超级列表框1->rowCount(); ++row)
            names << w->超级列表框1->cell(row, 0);
        return names;
    }

    // The stored rows in table order: every column but ID.
    CatalogueRows storedRows() {
        CatalogueRows rows;
        Recordset &rs = f.main.记录集1;
        rs.open(QStringLiteral("select * from yaopin order by ID"), Recordset::SelectStatement);
        for (rs.first(); !rs.endReached(); rs.next()) {
            QStringList row;
            for (const char16_t *column :
                 {u"yaoname", u"yongfa", u"danwei", u"danjia", u"douwei", u"ping", u"fenlei"})
                row << rs.text(column);
            rows << row;
        }
        rs.close();
        return rows;
    }
    QStringList storedNames() {
        QStringList names;
        for (const QStringList &row : storedRows())
            names << row[0];
        return names;
    }

    // Clicks the first grid row with the name; false when none shows it.
    bool clickRow(const QString &name) const {
        const int row = int(shownNames().indexOf(name));
        if (row < 0)
            return false;
        ReportList *grid = w->超级列表框1;
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        return grid->selectedRow() == row;
    }

    ClinicFixture f;
    MedicineWindow *w = nullptr;
    bool ready = false; // every step of the set-up passed
};
