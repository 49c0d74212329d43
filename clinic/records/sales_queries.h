// SPDX-License-Identifier: MIT
// What the statistics read from the clinic database, through the shared recordset.
#pragma once

#include "clinic/records/visit_statistics.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Recordset;

// The visits dated from start to end (the stored date texts compared as texts), in ID
// order; nothing when they cannot be read.
std::optional<VisitSummary> QueryVisitSummary(Recordset &recordset, const QString &start,
                                              const QString &end);

// The prescription texts of the visits whose date number lies from start to end, each after
// a CR LF, in the order the table holds them, as GBK bytes.
QByteArray CollectPrescriptions(Recordset &recordset, qint64 start, qint64 end);

// The unit price of the last catalogue row whose name contains the given name; nothing when
// none does or the query fails.
std::optional<QString> CataloguePrice(Recordset &recordset, const QString &name);

// A LIKE pattern that finds the text anywhere, its '%', '_' and '\' matched as typed (the
// statement names '\' as the escape character).
QString ContainsPattern(QStringView text);
