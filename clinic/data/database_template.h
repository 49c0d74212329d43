// SPDX-License-Identifier: MIT
// The database a new clinic starts with, carried inside the program.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace DatabaseTemplate {

QByteArrayView bytes();

// Creates the data folder and writes the template to the database file when no file is
// there. An existing file, good or bad, is never touched. False when nothing could be
// written; the open that follows reports it.
bool writeOutIfMissing();

} // namespace DatabaseTemplate
