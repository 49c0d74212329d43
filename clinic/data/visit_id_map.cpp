// SPDX-License-Identifier: MIT
#include "clinic/data/visit_id_map.h"

#include "clinic/data/recordset.h"
#include "clinic/data/visit_queries.h"

#include <algorithm>
#include <cstdint>

std::shared_ptr<const VisitIdMap>
VisitIdMap::read(Recordset &reader, const std::shared_ptr<const VisitIdMap> &earlier) {
    if (!reader.open(VisitQueries::newestAndCount, Recordset::SelectStatement))
        return nullptr;
    reader.first();
    const qint64 newest = reader.integer(u"newest");
    const int visits = int(reader.integer(u"visits"));
    reader.close();
    // IDs start at 1: as many visits as the newest ID leave none missing.
    if (visits == newest)
        return std::shared_ptr<const VisitIdMap>(new VisitIdMap(newest, visits));

    if (earlier && earlier->m_newest <= newest) {
        // The visits stored since the earlier map; unless visits were deleted meanwhile, they
        // make up the whole difference in number.
        if (!reader.open(QStringLiteral("select ID from 门诊日志 where ID > ? and ID <= ? "
                                        "order by ID"),
                         Recordset::SelectStatement, {earlier->m_newest, newest}))
            return nullptr;
        const std::shared_ptr<const ResultTable> added = reader.result();
        reader.close();
        if (earlier->m_visits + added->rowCount() == visits) {
            if (newest == earlier->m_newest)
                return earlier;
            std::vector<qint64> stored(size_t(added->rowCount()));
            for (int row = 0; row < added->rowCount(); ++row)
                stored[size_t(row)] = added->integerAt(row, 0);
            auto map = std::shared_ptr<VisitIdMap>(new VisitIdMap(*earlier));
            map->m_newest = newest;
            map->m_visits = visits;
            map->addMissing(earlier->m_newest + 1, newest, stored);
            return map;
        }
    }

    // Every ID once, in the order of the smallest index (a tenth of the table's pages), into
    // one bit per ID; asked for them in order, the engine would walk the table. The number of
    // visits is that of this read: another copy may have stored or deleted some meanwhile.
    std::vector<std::uint64_t> stored(size_t(newest / 64 + 1));
    int seen = 0;
    if (!reader.forEachInteger(QStringLiteral("select ID from 门诊日志"), [&](qint64 id) {
            if (id < 1 || id > newest)
                return;
            stored[size_t(id / 64)] |= std::uint64_t(1) << (id % 64);
            ++seen;
        }))
        return nullptr;
    auto map = std::shared_ptr<VisitIdMap>(new VisitIdMap(newest, seen));
    // ID 0 is no visit's: counted as stored, it starts no run.
    stored[0] |= 1;
    qint64 runStart = 0; // the first missing ID of the run under way, 0 none
    for (size_t word = 0; word < stored.size(); ++word) {
        // Whole words of stored IDs, or of missing ones within a run, change nothing.
        if (stored[word] == (runStart == 0 ? ~std::uint64_t(0) : 0))
            continue;
        for (int bit = 0; bit < 64; ++bit) {
            const qint64 id = qint64(word) * 64 + bit;
            if (id > newest)
                break;
            const bool isStored = (stored[word] >> bit) & 1;
            if (!isStored && runStart == 0)
                runStart = id;
            else if (isStored && runStart != 0) {
                map->addRun(runStart, id - 1);
                runStart = 0;
            }
        }
    }
    if (runStart != 0)
        map->addRun(runStart, newest);
    return map;
}

void VisitIdMap::addRun(qint64 first, qint64 last) {
    m_missing.push_back({first, last, missingIn(m_missing.size())});
}

void VisitIdMap::addMissing(qint64 from, qint64 to, const std::vector<qint64> &stored) {
    qint64 next = from;
    for (qint64 id : stored) {
        if (id > next)
            addRun(next, id - 1);
        next = id + 1;
    }
    if (next <= to)
        addRun(next, to);
}

qint64 VisitIdMap::missingIn(size_t runs) const {
    if (runs == 0)
        return 0;
    const Run &last = m_missing[runs - 1];
    return last.missingBefore + (last.last - last.first + 1);
}

qint64 VisitIdMap::idAt(int place) const {
    // The runs that lie wholly below the visit: those with at most `place` visits before them.
    const auto after = std::upper_bound(
        m_missing.begin(), m_missing.end(), qint64(place),
        [](qint64 p, const Run &run) { return p < run.first - 1 - run.missingBefore; });
    return place + 1 + missingIn(size_t(after - m_missing.begin()));
}

int VisitIdMap::placeOf(qint64 id) const {
    if (id < 1 || id > m_newest)
        return -1;
    const auto after = std::upper_bound(m_missing.begin(), m_missing.end(), id,
                                        [](qint64 i, const Run &run) { return i < run.first; });
    const size_t below = size_t(after - m_missing.begin());
    if (below > 0 && id <= m_missing[below - 1].last)
        return -1;
    const qint64 place = id - 1 - missingIn(below);
    return place < m_visits ? int(place) : -1;
}
