// SPDX-License-Identifier: MIT
#include "clinic/data/page_cache.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kSmallestKiB = 32 * 1024;

} // namespace

qint64 PageCacheKiB(qint64 fileBytes, qint64 memoryBytes) {
    // A quarter over the file size, rounded up to whole KiB, with a floor of 32768 KiB: a
    // 104857600-byte file gives 131072000 bytes, so 128000 KiB.
    const qint64 wanted = std::max(kSmallestKiB, (fileBytes + fileBytes / 4 + kKiB - 1) / kKiB);
    if (memoryBytes <= 0)
        return wanted;
    // The memory cap never drops below the floor, so a small machine still gets 32 MB.
    return std::min(wanted, std::max(kSmallestKiB, memoryBytes / 4 / kKiB));
}

qint64 PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Gives 0 when sysconf reports nothing, which makes PageCacheKiB skip the cap.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}
