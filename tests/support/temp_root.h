// SPDX-License-Identifier: MIT
// Points the clinic's root folder at a fresh temporary folder for the life of the object.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

class TempRoot {
public:
    TempRoot() { qputenv("KORVAN_ROOT", m_dir.path().toUtf8()); }
    ~TempRoot() { qunsetenv("KORVAN_ROOT"); }
    TempRoot(const TempRoot &) = delete;
    TempRoot &operator=(const TempRoot &) = delete;

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
