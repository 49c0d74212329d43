// SPDX-License-Identifier: MIT
#include "clinic/ui/chunked_rows.h"

#include <utility>

void ChunkedRows::set(Fetch fetch) {
    m_fetch = std::move(fetch);
    // A new fetch makes every chunk of the old one useless, and a failure under the old fetch no
    // longer blocks reads.
    m_chunks.clear();
    m_readFailed = false;
}

void ChunkedRows::clear() {
    set({});
}

const ResultTable *ChunkedRows::chunkOf(int row) const {
    // Row 600, for example, lies in chunk 2 (600 / 256), which starts at row 512, and is its row
    // 88 (600 % 256).
    const int chunk = row / ChunkRows;
    if (const auto found = m_chunks.find(chunk); found != m_chunks.end())
        return found->second.get();
    // After one failed read no new chunk is fetched until set(), forget() or retryUnread() clears
    // the flag; chunks already read still answer.
    if (!m_fetch || m_readFailed)
        return nullptr;
    std::shared_ptr<const ResultTable> rows = m_fetch(chunk * ChunkRows, ChunkRows);
    if (!rows) {
        m_readFailed = true;
        return nullptr;
    }
    return m_chunks.emplace(chunk, std::move(rows)).first->second.get();
}

QString ChunkedRows::text(int row, int column) const {
    const ResultTable *chunk = chunkOf(row);
    const int inChunk = row % ChunkRows;
    // The last chunk may hold fewer than ChunkRows rows, so the place is checked against the
    // chunk's own count.
    if (chunk == nullptr || column < 0 || column >= chunk->columnCount() ||
        inChunk >= chunk->rowCount())
        return QString();
    return chunk->textAt(inChunk, column);
}

bool ChunkedRows::isRead(int row) const {
    return chunkOf(row) != nullptr;
}

void ChunkedRows::forget(int row) {
    m_chunks.erase(row / ChunkRows);
    m_readFailed = false;
}

bool ChunkedRows::retryUnread() {
    // Clears the flag and gives back its old value in one step.
    return std::exchange(m_readFailed, false);
}
