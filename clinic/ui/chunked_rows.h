// SPDX-License-Identifier: MIT
// Rows of a long list read a chunk at a time as a view shows them. Once a chunk could not be
// read (another copy holding the database), no chunk not read yet is tried again until the
// user acts on the list: each attempt waits out the database's busy time-out, and a paint
// that asks for several chunks must not wait for each of them.
#pragma once

#include "clinic/data/recordset.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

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
    // After a read that failed, the chunks not read yet are tried again on their next use;
    // true when a read had failed.
    bool retryUnread();

private:
    // The row's chunk, read on first use; null while it cannot be read.
    const ResultTable *chunkOf(int row) const;

    Fetch m_fetch;
    mutable std::map<int, std::shared_ptr<const ResultTable>> m_chunks;
    mutable bool m_readFailed = false;
};
