// SPDX-License-Identifier: MIT
// Says that rows of a list could not be read. The rows are read while the list paints, so the
// message waits until the paint is over; rows that fail again before it shows add no second
// message.
#pragma once

#include "clinic/data/recordset.h"

#include <QObject>
#include <QString>

#include <memory>

class Connection;
class QWidget;

class UnreadRowsNotice final : public QObject {
public:
    // The message is `text` followed by why the connection could not read, over dialogParent,
    // which owns the notice.
    UnreadRowsNotice(QWidget *dialogParent, const Connection &connection, QString text);

    // Passes rows read for a list on; null ones (they could not be read) are said so.
    std::shared_ptr<const ResultTable> pass(std::shared_ptr<const ResultTable> rows);
    // A message not shown yet is dropped: the caller says why in its own words.
    void withdraw() { m_pending = false; }

private:
    QWidget *m_dialogParent;
    const Connection &m_connection;
    QString m_text;
    bool m_pending = false;
};
