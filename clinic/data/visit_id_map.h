// SPDX-License-Identifier: MIT
// Where each visit stands among all visits in the order of their IDs, known without stepping
// through the visits before it: the IDs up to the newest that no visit holds (deleted visits;
// an ID is never given twice) are read once, as runs, and each place is worked out from them.
#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class Recordset;

class VisitIdMap final {
public:
    // The visits stored now, up to the newest. Where IDs are missing below the newest, every ID
    // is read once over the smallest index, unless `earlier` still holds: nothing was deleted
    // since it was read, only newer visits stored. Null when the visits could not be read (the
    // connection says why).
    static std::shared_ptr<const VisitIdMap> read(Recordset &reader,
                                                  const std::shared_ptr<const VisitIdMap> &earlier);

    qint64 newest() const { return m_newest; }
    int visits() const { return m_visits; }
    // The ID of the visit at the place, 0 the oldest.
    qint64 idAt(int place) const;
    // The visit's place, 0 the oldest; -1 when no visit up to the newest holds the ID.
    int placeOf(qint64 id) const;

private:
    // IDs first to last are missing, and `missingBefore` IDs below first.
    struct Run {
        qint64 first;
        qint64 last;
        qint64 missingBefore;
    };
    VisitIdMap(qint64 newest, int visits) : m_newest(newest), m_visits(visits) {}
    // Appends the runs of IDs from `from` to `to` that are not among `stored` (ascending).
    void addMissing(qint64 from, qint64 to, const std::vector<qint64> &stored);
    void addRun(qint64 first, qint64 last);
    // Missing IDs in the first `runs` runs.
    qint64 missingIn(size_t runs) const;

    qint64 m_newest;
    int m_visits;
    std::vector<Run> m_missing; // ascending
};
