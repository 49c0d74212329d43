// SPDX-License-Identifier: MIT
// How many decrypted pages of the database file the connection keeps in memory.
#pragma once

#include <QtGlobal>

// The page cache in KiB for a database file of that size: the whole file with a quarter more
// for the visits of the session, at least 32 MB, and at most a quarter of the machine's
// memory. Lists that read every visit again then cost no second decryption of the file.
qint64 PageCacheKiB(qint64 fileBytes, qint64 memoryBytes);

// The machine's physical memory; 0 when it cannot be told.
qint64 PhysicalMemoryBytes();
