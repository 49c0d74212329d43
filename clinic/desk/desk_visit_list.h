// SPDX-License-Identifier: MIT
// The desk's visit list: every visit newest first, a name search or a history, each read as
// the list shows it, with the row of the form's visit selected.
#pragma once

#include "clinic/data/connection.h"
#include "clinic/data/recordset.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class ItemListBox;
class ReportList;
class UnreadRowsNotice;
class VisitIdMap;
class VisitPages;
class QWidget;

class DeskVisitList final : public QObject {
public:
    // Lives as long as its list. formVisit gives the stored visit the form holds (0: none);
    // what cannot be read is said over dialogParent.
    DeskVisitList(ReportList *list, QWidget *dialogParent, Connection &connection,
                  Recordset &recordset, std::function<qint64()> formVisit);

    // Every visit up to the newest one stored now, newest first.
    bool showEvery();
    // The visits whose names contain the text; the empty text lists every visit. False when
    // the visits could not be read (said so): the list is left as it was.
    bool showNamed(const QString &name);
    // The visits whose 就诊日期 lies in the range by date number, both ends included.
    void showDateRange(qint64 firstDay, qint64 lastDay);
    // After the form's visit was stored again while the search box holds the name.
    void showStoredFormVisit(const QString &name);
    // What is listed, read again (a visit the list showed was found deleted); with
    // `onlyWhenChangedElsewhere`, only when another copy stored or deleted visits since it was
    // read.
    void showAgain(bool onlyWhenChangedElsewhere);
    // Every visit's name, oldest first, read as the pick list shows them; false when the
    // visits could not be read (said so).
    bool fillPastNames(ItemListBox *pickList);
    // The row that shows the visit the form holds (-1: none); a clicked row is remembered as
    // the form's visit is loaded.
    int selectedRow() const { return m_selectedRow; }
    void rememberSelectedRow(int row) { m_selectedRow = row; }

private:
    // What the list shows: every visit (read as shown), the visits of a name search for
    // m_listedName, or a history of m_historyDays.
    enum class Listing { Every, Search, History };

    // Opens the shared recordset on a select of visits; when they cannot be read (another copy
    // holds the database) it says so and gives false, and the caller leaves the list as it is.
    bool readVisits(const QString &sql, const QVariantList &values);
    // Says that the visits could not be read, and why.
    void sayNotRead();
    // The map of every visit's place, kept from the last read while it still holds; null when
    // the visits could not be read (said so).
    std::shared_ptr<const VisitIdMap> readVisitIds();
    // The lists as read after `stamp` was taken.
    void showEveryVisit(std::shared_ptr<const VisitIdMap> ids, Connection::ChangeStamp stamp);
    bool changedElsewhere() const;
    // The visits of a name search or a history, newest first, read as the list shows them.
    void showVisitsById(std::vector<qint64> ids, Listing listing, Connection::ChangeStamp stamp);
    // Rows read for a list as it is shown; null (they could not be read) is reported once the
    // paint is over.
    std::shared_ptr<const ResultTable> rowsShown(std::shared_ptr<const ResultTable> rows);
    // The visit's row in the list, -1 when it is not listed.
    int rowOfListedVisit(qint64 id);
    // Selects the row of the form's visit (-1: none), remembers it and focuses the list.
    void selectFormVisit(int row);

    ReportList *m_list;
    QWidget *m_dialogParent;
    Connection &m_connection;
    Recordset &m_recordset;
    std::function<qint64()> m_formVisit;

    Listing m_listing = Listing::Every;
    QString m_listedName;
    std::pair<qint64, qint64> m_historyDays;
    // What had been stored when the list was read.
    Connection::ChangeStamp m_listedStamp;
    // The IDs a name search or a history listed, newest first.
    std::vector<qint64> m_searchedIds;
    // The visits (ID, name) whose names matched the last search that matched every name, the
    // rows of them the last search listed (newest first) and its name, and what had been
    // stored when it was read.
    std::shared_ptr<const ResultTable> m_nameMatches;
    std::vector<int> m_nameMatchRows;
    QString m_nameMatchesFor;
    Connection::ChangeStamp m_nameMatchesStamp;
    // Reads the rows of the lists as they are shown, apart from the shared recordset, which a
    // handler may hold open meanwhile.
    Recordset m_listReader;
    // Where every visit stands, and the pages of the list of every visit.
    std::shared_ptr<const VisitIdMap> m_visitIds;
    std::shared_ptr<VisitPages> m_everyVisitPages;
    UnreadRowsNotice *m_unreadRows;
    int m_selectedRow = -1;
};
