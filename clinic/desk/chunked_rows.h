// SPDX-License-Identifier: MIT
// Rows of a long list read a chunk at a time as a view shows them. A chunk that could not be
// read (another copy holding the database) shows empty and is read again when the rows come
// into view again, not at every paint: each attempt waits out the database's busy time-out.
#pragma once

#include "clinic/data/recordset.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>

class ChunkedRows final {
public:
    // Gives a result holding the rows first to first + count - 1 (fewer at the end), or null
    // when they could not be read.
    using Fetch = std::function<std::shared_ptr<const ResultTable>(int first, int count)>;

    static constexpr int ChunkRows = 256;

    bool isSet() const { return bool(m_fetch); }
    void set(Fetch fetch);
    void clear();

    // The row's text in the given column of its chunk's result; "" for a row that could not
    // be read or a column it lacks.
    QString text(int row, int column) const;
    // False for a row whose chunk could not be read (a chunk not tried yet is read now).
    bool isRead(int row) const;
    // The row's chunk is read again on its next use.
    void forget(int row);
    // Chunks that could not be read are tried again on their next use.
    void retryUnread() { m_unread.clear(); }

private:
    // The row's chunk, read on first use; null while it cannot be read.
    const ResultTable *chunkOf(int row) const;

    Fetch m_fetch;
    mutable std::map<int, std::shared_ptr<const ResultTable>> m_chunks;
    mutable std::set<int> m_unread;
};
