// SPDX-License-Identifier: MIT
// The desk's visits in 门诊日志: a form stored as a new visit or over a stored one, settled or
// unsettled, and a stored visit read back. No widgets.
#pragma once

#include "clinic/data/recordset.h"

#include <QString>

#include <optional>

class Connection;

// What the desk's form holds of a visit, as it is stored.
struct VisitForm {
    QString name;
    QString sex;
    QString age;
    QString department;
    QString phone;
    QString address;
    QString complaint;
    QString diagnosis;
    QString allergies;
    QString prescription; // lines separated by CR LF
    QString date;
};

class VisitStore final {
public:
    explicit VisitStore(Connection &connection);
    VisitStore(const VisitStore &) = delete;
    VisitStore &operator=(const VisitStore &) = delete;

    // A visit as stored.
    struct Record {
        VisitForm form;
        bool settled = false;
        QString total; // what the settlement stored
    };

    enum class Outcome {
        Stored,
        Gone,    // the visit is no longer stored (deleted elsewhere); no row changed
        Refused, // the statement failed; refusal() says why
    };

    // Each writes every field of the form. With id 0 a new visit is inserted and id becomes
    // its ID; otherwise visit id is updated.
    // Saving keeps a stored visit's settlement; a new visit is unsettled.
    Outcome save(qint64 &id, const VisitForm &form);
    // Settled at the total.
    Outcome settle(qint64 &id, const VisitForm &form, const QString &total);
    // Unsettled again; only a stored visit (id not 0).
    Outcome undoSettlement(qint64 id, const VisitForm &form);
    // Why the last write was refused, in the user's words.
    QString refusal() const { return m_refusal; }

    // The stored visit into `visit`: Stored, Gone, or Refused when the visits cannot be read
    // (readError() says why).
    Outcome load(qint64 id, Record &visit);
    QString readError() const;

private:
    Outcome insert(qint64 &id, const QString &sql, QVariantList values);
    Outcome update(qint64 id, const QString &tail, QVariantList values);
    bool execute(const QString &sql, const QVariantList &values);

    Connection &m_connection;
    Recordset m_recordset;
    QString m_refusal;
};
