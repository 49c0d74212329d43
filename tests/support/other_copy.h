// SPDX-License-Identifier: MIT
// Another copy of the program on the clinic's database file, holding its lock.
#pragma once

#include "clinic/data/clinic_schema.h"
#include "clinic/data/connection.h"
#include "clinic/util/paths.h"

#include <QTest>

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <thread>

// A second connection to the clinic's file, as another copy of the program has it, holding
// a lock until it commits.
class OtherCopy {
public:
    enum class Lock {
        Everything, // shuts out every other reader and writer
        Writing,    // a save under way: others still read, but no other copy writes
    };

    explicit OtherCopy(Lock lock = Lock::Everything) {
        QVERIFY(m_db.open(Paths::databaseFile(), ClinicSchema::databasePassword));
        QVERIFY(m_db.execute(lock == Lock::Everything ? QStringLiteral("BEGIN EXCLUSIVE")
                                                      : QStringLiteral("BEGIN IMMEDIATE")));
        ready = true;
    }
    ~OtherCopy() {
        if (m_releaser.joinable())
            m_releaser.join();
        m_db.execute(QStringLiteral("COMMIT"));
    }
    // Lets go of the lock after a moment, from a thread of its own.
    void releaseAfter(std::chrono::milliseconds delay) {
        m_releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            m_db.execute(QStringLiteral("COMMIT"));
        });
    }

    bool ready = false; // the lock is held

private:
    Connection m_db;
    std::thread m_releaser;
};

// Counts the times the connection finds the database held by another copy: each would have
// waited out the busy time-out, and here gives up at once instead.
class BusyWaits {
public:
    explicit BusyWaits(Connection &connection) : m_db(connection.handle()) {
        sqlite3_busy_handler(
            m_db,
            [](void *self, int tries) {
                if (tries == 0)
                    ++static_cast<BusyWaits *>(self)->count;
                return 0;
            },
            this);
    }
    // From here on the connection gives up at once.
    ~BusyWaits() { sqlite3_busy_handler(m_db, nullptr, nullptr); }
    BusyWaits(const BusyWaits &) = delete;
    BusyWaits &operator=(const BusyWaits &) = delete;

    int count = 0;

private:
    sqlite3 *m_db;
};
