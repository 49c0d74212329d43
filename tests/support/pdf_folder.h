// SPDX-License-Identifier: MIT
// Points KORVAN_PRINT_PDF at a folder for the life of the object: a new temporary folder, or
// one that cannot be created because its parent is a plain file.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PdfFolder {
public:
    enum Kind { Writable, Unwritable };

    explicit PdfFolder(Kind kind = Writable) : m_path(m_dir.path()) {
        if (kind == Unwritable) {
            QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            m_path = blocker.fileName() + QStringLiteral("/prints");
        }
        qputenv("KORVAN_PRINT_PDF", m_path.toUtf8());
        ready = true;
    }
    ~PdfFolder() { qunsetenv("KORVAN_PRINT_PDF"); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    bool ready = false; // the folder is set up as asked

private:
    QTemporaryDir m_dir;
    QString m_path;
};
