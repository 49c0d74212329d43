// SPDX-License-Identifier: MIT
// Where the clinic's files live. Nothing else in the program spells a folder.
#pragma once

#include <QString>

namespace Paths {

// $KORVAN_ROOT, else $XDG_DATA_HOME/KorvanMedvessa, else ~/.local/share/KorvanMedvessa.
QString root();
// "X:\a\b" becomes <root>/X/a/b.
QString fromWindowsPath(const QString &windowsPath);

QString dataFolder();     // D:\Medvessa
QString databaseFile();   // D:\Medvessa\chufang.mdb
QString counterFolder();  // C:\korvan
QString counterFile();    // C:\korvan\num.txt
QString datePrefixFile(); // C:\korvan\time.txt
QString printFolder();    // printouts when no printer is installed, beside the database

// The folder of the running executable, without a trailing separator.
QString programFolder();
QString updaterProgram(); // "update.exe" in the program folder
QString clinicProgram();  // "KorvanMedvessa.exe" in the program folder

} // namespace Paths
