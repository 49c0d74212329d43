// SPDX-License-Identifier: MIT
#include "clinic/desk/desk_catalogue.h"

#include "clinic/data/connection.h"

#include <QHash>

// Every read shares this one recordset, bound once here. Each call opens and closes it within
// itself, so these calls must not be nested.
DeskCatalogue::DeskCatalogue(Connection &connection) : m_connection(connection) {
    m_recordset.bind(&connection);
}

CatalogueItems DeskCatalogue::allMedicines() {
    return items(QStringLiteral("yaopin"), Recordset::TableName, {}, u"yaoname");
}

// The category is matched as a substring through like with % on both sides. Any % or _ inside the
// category therefore acts as a pattern.
CatalogueItems DeskCatalogue::medicinesInCategory(const QString &category) {
    return items(QStringLiteral("select * from yaopin where fenlei like ?"),
                 Recordset::SelectStatement, {QStringLiteral("%") + category + QStringLiteral("%")},
                 u"yaoname");
}

CatalogueItems DeskCatalogue::templatesOfType(const QString &type) {
    return items(QStringLiteral("select * from 个人组套 where 类型 = ?"),
                 Recordset::SelectStatement, {type}, u"名称");
}

// Names and IDs are appended together, so index i of each list refers to the same row. The reserve
// sizes both from recordCount().
CatalogueItems DeskCatalogue::items(const QString &sql, int kind, const QVariantList &values,
                                    QStringView nameColumn) {
    m_recordset.open(sql, kind, values);
    CatalogueItems found;
    found.names.reserve(m_recordset.recordCount());
    found.ids.reserve(m_recordset.recordCount());
    for (m_recordset.first(); !m_recordset.endReached(); m_recordset.next()) {
        found.names.append(m_recordset.text(nameColumn));
        found.ids.append(m_recordset.integer(u"ID"));
    }
    m_recordset.close();
    return found;
}

// If the query cannot be opened, an empty list is returned and close() is skipped.
QStringList DeskCatalogue::lookupEntries(Lookup list) {
    const bool addresses = list == Lookup::Addresses;
    QStringList entries;
    if (!m_recordset.open(addresses ? QStringLiteral("select * from 常用地址")
                                    : QStringLiteral("select * from 诊断名称"),
                          Recordset::SelectStatement))
        return entries;
    const QString column = addresses ? QStringLiteral("地址") : QStringLiteral("诊断名称");
    entries.reserve(m_recordset.recordCount());
    for (m_recordset.first(); !m_recordset.endReached(); m_recordset.next())
        entries.append(m_recordset.text(column));
    m_recordset.close();
    return entries;
}

// Only the first row is read. When no row has that ID, endReached() holds right after first() and
// nullopt is returned.
std::optional<CatalogueMedicine> DeskCatalogue::medicine(qint64 id) {
    m_recordset.open(QStringLiteral("select * from yaopin where ID = ?"),
                     Recordset::SelectStatement, {id});
    m_recordset.first();
    std::optional<CatalogueMedicine> found;
    if (!m_recordset.endReached())
        found = currentMedicine();
    m_recordset.close();
    return found;
}

std::optional<QString> DeskCatalogue::templateContent(qint64 id) {
    m_recordset.open(QStringLiteral("select * from 个人组套 where ID = ?"),
                     Recordset::SelectStatement, {id});
    m_recordset.first();
    std::optional<QString> found;
    if (!m_recordset.endReached())
        found = m_recordset.text(u"内容");
    m_recordset.close();
    return found;
}

// An empty name list returns an empty result without querying. Otherwise one placeholder is built
// per name: three names give "?,?,?,", chopped to "?,?,?".
std::optional<QList<CatalogueMedicine>> DeskCatalogue::medicinesNamed(const QStringList &names) {
    QList<CatalogueMedicine> found;
    if (names.isEmpty())
        return found;
    QVariantList values;
    for (const QString &name : names)
        values.append(name);
    const QString marks = QStringLiteral("?,").repeated(int(values.size())).chopped(1);
    if (!m_recordset.open(QStringLiteral("select * from yaopin where yaoname in (") + marks +
                              QStringLiteral(") order by ID"),
                          Recordset::SelectStatement, values))
        return std::nullopt;
    // Column positions are looked up once, so each row is read by index through textAt().
    const int columns[] = {m_recordset.columnIndex(u"yaoname"), m_recordset.columnIndex(u"yongfa"),
                           m_recordset.columnIndex(u"danwei"),  m_recordset.columnIndex(u"danjia"),
                           m_recordset.columnIndex(u"douwei"),  m_recordset.columnIndex(u"fenlei")};
    // Rows arrive ordered by ID, so keeping only the first row per name keeps the lowest ID.
    QHash<QString, CatalogueMedicine> byName;
    for (int row = 0, rows = m_recordset.recordCount(); row < rows; ++row) {
        const QString name = m_recordset.textAt(row, columns[0]);
        if (!byName.contains(name))
            byName.insert(
                name, {name, m_recordset.textAt(row, columns[1]),
                       m_recordset.textAt(row, columns[2]), m_recordset.textAt(row, columns[3]),
                       m_recordset.textAt(row, columns[4]), m_recordset.textAt(row, columns[5])});
    }
    m_recordset.close();
    // The result follows the order of the given names. Unknown names are skipped, and a name given
    // twice appears twice.
    for (const QString &name : names) {
        const auto medicine = byName.constFind(name);
        if (medicine != byName.cend())
            found.append(*medicine);
    }
    return found;
}

CatalogueMedicine DeskCatalogue::currentMedicine() const {
    return {m_recordset.text(u"yaoname"), m_recordset.text(u"yongfa"), m_recordset.text(u"danwei"),
            m_recordset.text(u"danjia"),  m_recordset.text(u"douwei"), m_recordset.text(u"fenlei")};
}

QString DeskCatalogue::readError() const {
    return m_connection.lastError();
}
