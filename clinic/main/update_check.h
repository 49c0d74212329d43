// SPDX-License-Identifier: MIT
// The first steps of every start: the carried updater, the version check and the handover
// to the updater.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace UpdateCheck {

// Takes back (or completes) an update that was cut short and removes a downloaded archive
// left behind; nothing while an updater is at work in the program folder.
void repairInterruptedUpdate();

// The updater program as built with this program (empty when it was built without one).
QByteArrayView carriedUpdater();

// Writes the carried updater, with its execute bit, into the program folder when no
// "update" is there. An existing file is never replaced, whatever it holds.
bool writeUpdaterIfMissing();

// Reads "/down/bl.txt" from $KORVAN_UPDATE_SERVER. Only an answer of exactly "1" is
// current; a version file that could not be read at all (no server set, none reachable,
// an error status) also counts as current, since the updater starts this program again
// after a failed download and the two would otherwise start each other without end.
bool versionIsCurrent();

// True when the updater started this program after an update attempt: this start skips
// the update check.
bool startedByUpdater();

// Starts "update" from the program folder without arguments and without waiting for it.
// When it cannot be started, false and why in reason.
bool startUpdater(QString &reason);

} // namespace UpdateCheck
