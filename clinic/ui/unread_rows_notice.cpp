// SPDX-License-Identifier: MIT
#include "clinic/ui/unread_rows_notice.h"

#include "clinic/data/connection.h"
#include "clinic/platform/dialogs.h"

#include <QTimer>
#include <QWidget>

#include <utility>

UnreadRowsNotice::UnreadRowsNotice(QWidget *dialogParent, const Connection &connection,
                                   QString text)
    : QObject(dialogParent), m_dialogParent(dialogParent), m_connection(connection),
      m_text(std::move(text)) {}

std::shared_ptr<const ResultTable> UnreadRowsNotice::pass(std::shared_ptr<const ResultTable> rows) {
    // A non-null result, or a failure while a message already waits, passes straight on; only the
    // first failure since the last message queues one, so a paint that fails on many rows yields a
    // single dialog.
    if (rows || m_pending)
        return rows;
    m_pending = true;
    // The error is captured at the failed fetch, because the dialog shows only once the event loop
    // runs again; withdraw() clears m_pending meanwhile, and the queued call then shows nothing.
    QTimer::singleShot(0, this, [this, why = m_connection.lastError()] {
        if (std::exchange(m_pending, false))
            Dialogs::information(m_dialogParent, m_text + why);
    });
    return rows;
}
