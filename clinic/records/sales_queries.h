// SPDX-License-Identifier: MIT
// What the statistics read from the clinic database, through the shared recordset.
#pragma once

#include "clinic/records/drug_usage.h"
#include "clinic/records/visit_statistics.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Connection;
class Recordset;

// The date and total of the visits dated between the two bound texts, in ID order; the
// dates are found over the index of date texts.
extern const QString visitSummaryStatement;

// The visits dated from start to end (the stored date texts compared as texts), in ID
// order; nothing when they cannot be read.
std::optional<VisitSummary> QueryVisitSummary(Recordset &recordset, const QString &start,
                                              const QString &end);

// The prescription texts of the visits whose date number lies from start to end, each after
// a CR LF, in the order the table holds them, as GBK bytes; nothing when they cannot all be
// read (the connection's lastError() says why).
std::optional<QByteArray> CollectPrescriptions(Connection &db, qint64 start, qint64 end);

// Reads the catalogue once; the lookup gives the unit price of the last catalogue row whose
// name contains the given name as typed (ASCII letters in either case), nothing when none
// does; nothing when the catalogue cannot be read.
std::optional<PriceLookup> CataloguePrices(Recordset &recordset);
