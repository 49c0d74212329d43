// SPDX-License-Identifier: MIT
// The desk's visit list: name search, history by date range with its two date boxes and
// calendars, and loading a clicked visit into the form.
#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"
#include "clinic/data/visit_queries.h"
#include "clinic/desk/date_calendar.h"
#include "clinic/desk/event_hooks.h"
#include "clinic/desk/money.h"
#include "clinic/desk/prescription_window.h"
#include "clinic/desk/report_list.h"
#include "clinic/desk/visit_list_queries.h"
#include "clinic/platform/dialogs.h"
#include "clinic/ui/date_range_check.h"
#include "clinic/util/date_number.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

void PrescriptionWindow::setupVisitList() {
    connect(编辑框_查姓名, &QLineEdit::textChanged, this, &PrescriptionWindow::SearchVisitsByName);
    connect(按钮_查, &QPushButton::clicked, this,
            [this] { SearchVisitsByName(编辑框_查姓名->text()); });
    connect(按钮22, &QPushButton::clicked, this, &PrescriptionWindow::QueryHistory);
    connect(超级列表框_门诊日志, &ReportList::rowClicked, this, &PrescriptionWindow::LoadVisit);
    FitDateBoxFont({编辑框_始, 编辑框_终});
    setupDateBox(编辑框_始, 月历1, 月历2);
    setupDateBox(编辑框_终, 月历2, 月历1);
}

namespace {

// Whether the visits named `next` are those of the visits named `previous` whose names contain
// `next` as it is: `next` holds `previous`, and neither has a character that a pattern reads
// otherwise (the wildcards, and Latin letters, which match either case).
bool narrowsSearch(const QString &previous, const QString &next) {
    if (previous.isEmpty() || !next.contains(previous))
        return false;
    return std::none_of(next.begin(), next.end(), [](QChar c) {
        return c == QLatin1Char('%') || c == QLatin1Char('_') ||
               (c.unicode() < 0x80 && c.isLetter());
    });
}

} // namespace

// The empty name matches every visit: the list of every visit, read as it is shown. A
// keystroke that adds to the name of the search listed, while nothing was stored meanwhile,
// narrows the visits listed instead of matching every name again.
void PrescriptionWindow::SearchVisitsByName(const QString &name) {
    if (name.isEmpty()) {
        ReloadVisitList();
        return;
    }
    const Connection::ChangeStamp stamp = 数据库连接1.changeStamp();
    std::vector<int> rows;
    if (m_nameMatches && m_listing == VisitListing::Search && m_listedName == m_nameMatchesFor &&
        stamp.sameAs(m_nameMatchesStamp) && narrowsSearch(m_nameMatchesFor, name)) {
        for (int row : m_nameMatchRows)
            if (m_nameMatches->textAt(row, 1).contains(name))
                rows.push_back(row);
    } else {
        if (!readVisits(VisitListQueries::visitsNamed,
                        {QLatin1Char('%') + name + QLatin1Char('%')}))
            return;
        m_nameMatches = 记录集1.result();
        记录集1.close();
        // Newest first, sorted here: asked to order them, the engine would walk the table
        // instead.
        std::vector<std::pair<qint64, int>> byId(size_t(m_nameMatches->rowCount()));
        for (int row = 0; row < m_nameMatches->rowCount(); ++row)
            byId[size_t(row)] = {m_nameMatches->integerAt(row, 0), row};
        std::sort(byId.begin(), byId.end(), std::greater<>());
        rows.reserve(byId.size());
        for (const auto &[id, row] : byId)
            rows.push_back(row);
    }
    std::vector<qint64> ids(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        ids[i] = m_nameMatches->integerAt(rows[i], 0);
    m_nameMatchRows = std::move(rows);
    m_nameMatchesFor = name;
    m_nameMatchesStamp = stamp;
    m_listedName = name;
    showVisitsById(std::move(ids), VisitListing::Search);
}

void PrescriptionWindow::ListVisitsInDateRange(const QString &start, const QString &end) {
    std::optional<std::vector<qint64>> ids =
        VisitQueries::idsInDateRange(记录集1, DateNumber(start), DateNumber(end));
    if (!ids) {
        Dialogs::information(this, QStringLiteral("无法读取就诊记录：") + 数据库连接1.lastError());
        return;
    }
    showVisitsById(std::move(*ids), VisitListing::History);
}

void PrescriptionWindow::LoadVisit(int row) {
    // A row that could not be read names no visit: the form keeps its own, and its row.
    if (!超级列表框_门诊日志->isRowRead(row)) {
        超级列表框_门诊日志->setSelectedRow(m_visitListSelectedRow);
        return;
    }
    const QString id = 超级列表框_门诊日志->cell(row, 5);
    // A visit that cannot be read must not empty the form: a save would then blank it.
    if (!readVisits(QStringLiteral("select * from 门诊日志 where ID = ?"), {id.toLongLong()}))
        return;
    记录集1.first();
    const struct {
        QLineEdit *field;
        const char16_t *column;
    } fields[] = {{编辑框_姓名, u"姓名"},    {编辑框_姓别, u"性别"}, {编辑框_年龄, u"年龄"},
                  {编辑框_电话, u"电话"},    {编辑框_科别, u"科别"}, {编辑框_主诉, u"主诉"},
                  {编辑框_住址, u"住址"},    {编辑框_诊断, u"诊断"}, {编辑框_过敏史, u"过敏史"},
                  {编辑框_日期, u"就诊日期"}};
    for (const auto &entry : fields)
        entry.field->setText(记录集1.text(QStringView(entry.column)));
    QString prescription = 记录集1.text(u"内容");
    编辑框_处方->setPlainText(prescription.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const bool settled = 记录集1.text(u"是否结算") == QStringLiteral("已结算");
    const QString storedTotal = 记录集1.text(u"总价");
    记录集1.close();
    m_formVisitId = id.toLongLong();
    m_visitListSelectedRow = row;
    // The bill and the card are this visit's: the bill lists the medicines of its prescription,
    // a settled visit shows what it was settled at, and the card follows the prescription.
    ClearBill();
    RebuildBillFromPrescription();
    if (settled) {
        const float total = Money::TextToSingle(storedTotal);
        标签_总价->setText(Money::TotalLabelText(total));
        编辑框9->setText(Money::TotalText(total));
        编辑框11->setText(Money::GrandTotalText(total, 编辑框10->text()));
    }
    RebuildInfusionCardText();
}

void PrescriptionWindow::QueryHistory() {
    if (!DateRangeEntered(this, 编辑框_始, 编辑框_终, 月历2))
        return;
    ListVisitsInDateRange(编辑框_始->text(), 编辑框_终->text());
}

// A press in the box shows its calendar right below it; the box losing the focus hides it,
// unless the focus went into that calendar, so that a click there still picks a date.
void PrescriptionWindow::setupDateBox(QLineEdit *box, QCalendarWidget *calendar,
                                      QCalendarWidget *otherCalendar) {
    StyleDateCalendar(calendar);
    HideCalendarOnPressElsewhere(calendar, {box});
    OnLeftButtonPress(box, [box, calendar, otherCalendar] {
        otherCalendar->hide();
        ShowCalendarByBox(calendar, box, CalendarSide::BelowBox);
    });
    HideCalendarWhenFocusLeaves(calendar, box);
    connect(calendar, &QCalendarWidget::clicked, this, [this, box, calendar](const QDate &date) {
        box->setText(CalendarPickText(date));
        if (box == 编辑框_终 && !EndOrderedAfterStart(this, 编辑框_始, 编辑框_终, 月历2))
            return;
        calendar->hide();
    });
}
