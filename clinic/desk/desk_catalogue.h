// SPDX-License-Identifier: MIT
// What the desk reads of the catalogue: the medicines and templates its pick lists offer,
// and the rows a pick or a loaded visit bills. No widgets.
#pragma once

#include "clinic/data/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// A medicine of yaopin as the desk bills it.
struct CatalogueMedicine {
    QString name;     // yaoname
    QString usage;    // yongfa
    QString unit;     // danwei
    QString price;    // danjia, as stored
    QString drawer;   // douwei
    QString category; // fenlei
};

// Rows for a pick list: their names and IDs, in the same order.
struct CatalogueItems {
    QStringList names;
    QList<qint64> ids;
};

class DeskCatalogue final {
public:
    explicit DeskCatalogue(Connection &connection);
    DeskCatalogue(const DeskCatalogue &) = delete;
    DeskCatalogue &operator=(const DeskCatalogue &) = delete;

    // Every medicine, or those whose category contains the text.
    CatalogueItems allMedicines();
    CatalogueItems medicinesInCategory(const QString &category);
    // The templates of a type (个人组套.类型).
    CatalogueItems templatesOfType(const QString &type);
    // The entries of a lookup list, in table order; none when it cannot be read.
    enum class Lookup { Addresses, Diagnoses };
    QStringList lookupEntries(Lookup list);
    // The medicine or template of that ID; nothing when it is no longer stored.
    std::optional<CatalogueMedicine> medicine(qint64 id);
    std::optional<QString> templateContent(qint64 id);
    // For each name that is a medicine's name, in the order given, that medicine; a name
    // listed twice in the catalogue gives its first row. Nothing when the catalogue cannot be
    // read (readError() says why).
    std::optional<QList<CatalogueMedicine>> medicinesNamed(const QStringList &names);
    QString readError() const;

private:
    CatalogueItems items(const QString &sql, int kind, const QVariantList &values,
                         QStringView nameColumn);
    CatalogueMedicine currentMedicine() const;

    Connection &m_connection;
    Recordset m_recordset;
};
