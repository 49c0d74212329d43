// SPDX-License-Identifier: MIT
// Where a sample file of the tests lies in the source tree.
#pragma once

#include <QString>
#include <QtGlobal>

inline QString fixturePath(const QString &name) {
    return qEnvironmentVariable("KORVAN_TEST_SOURCE_DIR") +
           QStringLiteral("/tests/records/fixtures/") + name;
}
