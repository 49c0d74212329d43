// SPDX-License-Identifier: MIT
#include "clinic/desk/visit_store.h"

#include "clinic/data/connection.h"

#include <iterator>

namespace {

// Eleven placeholders take the form values in formValues() order, and the settlement column is
// fixed to 未结算 in the statement text.
const QString insertUnsettledVisit = QStringLiteral(
    "insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,内容,就诊日期,是否结算) "
    "values (?,?,?,?,?,?,?,?,?,?,?,'未结算')");
// The twelfth placeholder takes the total that settle() appends after the eleven form values.
const QString insertSettledVisit =
    QStringLiteral("insert into 门诊日志 (姓名,性别,年龄,科别,电话,住址,主诉,诊断,过敏史,内容,"
                   "就诊日期,是否结算,总价) values (?,?,?,?,?,?,?,?,?,?,?,'已结算',? )");
// It sets only the eleven form columns; each tail finishes the statement, and update() appends the
// ID last to fill the tail's final placeholder.
const QString visitUpdateHead =
    QStringLiteral("update 门诊日志 set 姓名 = ?,性别 = ?,年龄 = ?,科别 = ?,电话 = ?,住址 = ?,"
                   "主诉 = ?,诊断 = ?,过敏史 = ?,内容 = ?,就诊日期 = ?");
// This tail touches neither the settlement nor the total, which is how save() keeps a stored
// visit's settlement.
const QString saveUpdateTail = QStringLiteral(" where ID = ?");
// The total's placeholder comes before the ID's, matching the value order: form values, then
// total, then the ID appended by update().
const QString settleUpdateTail = QStringLiteral(",总价 = ?,是否结算 = '已结算' where ID = ?");
// Only the settlement flag changes here; the stored total is left as it was.
const QString undoSettlementTail = QStringLiteral(",是否结算 = '未结算' where ID = ?");

// What the user calls the stored values, in the order of formValues() and the total.
const char *const fieldCaptions[] = {"姓名", "性别", "年龄",   "科别",     "电话", "住址",
                                     "主诉", "诊断", "过敏史", "处方内容", "日期", "总价"};
// Lengths are counted in code points (toUcs4), so a character outside the basic plane counts once.
constexpr int columnCharacterLimit = 255;

// The form in the column order of a visit record.
QVariantList formValues(const VisitForm &form) {
    // This order must match the placeholders of every insert and update statement above.
    return {form.name,      form.sex,          form.age,       form.department,
            form.phone,     form.address,      form.complaint, form.diagnosis,
            form.allergies, form.prescription, form.date};
}

// Why the database refused a visit, in plain words.
QString refusalReason(const QVariantList &values, const QString &databaseReason) {
    // The values can also hold the total (12th) and the ID (13th), but there are only twelve
    // captions. For example, a settle update passes 13 values, i runs from 0 to 11, and the ID is
    // never checked.
    for (int i = 0; i < values.size() && i < int(std::size(fieldCaptions)); ++i) {
        const qsizetype characters = values.at(i).toString().toUcs4().size();
        // Only the first field over the limit is named; for example, a 256-character diagnosis
        // gives "诊断有256个字符…". When no field is too long, the database's own text is used.
        if (characters > columnCharacterLimit)
            return QStringLiteral("%1有%2个字符，超过了%3个字符的上限，请删减后再试。")
                .arg(QString::fromUtf8(fieldCaptions[i]))
                .arg(characters)
                .arg(columnCharacterLimit);
    }
    return QStringLiteral("%1，数据库未能写入这条记录。").arg(databaseReason);
}

} // namespace

VisitStore::VisitStore(Connection &connection) : m_connection(connection) {
    // The reads in load() go through the same connection as the writes.
    m_recordset.bind(&connection);
}

VisitStore::Outcome VisitStore::save(qint64 &id, const VisitForm &form) {
    // An id of 0 marks a visit not yet stored; insert() then replaces it with the new ID.
    if (id == 0)
        return insert(id, insertUnsettledVisit, formValues(form));
    return update(id, saveUpdateTail, formValues(form));
}

VisitStore::Outcome VisitStore::settle(qint64 &id, const VisitForm &form, const QString &total) {
    QVariantList values = formValues(form);
    // The total follows the form values so that it lands on the total's placeholder in both the
    // insert and the update.
    values.append(total);
    if (id == 0)
        return insert(id, insertSettledVisit, std::move(values));
    return update(id, settleUpdateTail, std::move(values));
}

VisitStore::Outcome VisitStore::undoSettlement(qint64 id, const VisitForm &form) {
    return update(id, undoSettlementTail, formValues(form));
}

VisitStore::Outcome VisitStore::insert(qint64 &id, const QString &sql, QVariantList values) {
    // When the insert fails, id keeps its old value of 0.
    if (!execute(sql, values))
        return Outcome::Refused;
    // The ID is read straight after the insert, before any other statement runs on the connection.
    id = m_connection.lastInsertId();
    return Outcome::Stored;
}

VisitStore::Outcome VisitStore::update(qint64 id, const QString &tail, QVariantList values) {
    values.append(id);
    if (!execute(visitUpdateHead + tail, values))
        return Outcome::Refused;
    // The code reads zero changed rows as no visit having this ID.
    return m_connection.changedRows() == 0 ? Outcome::Gone : Outcome::Stored;
}

bool VisitStore::execute(const QString &sql, const QVariantList &values) {
    // The refusal is cleared at every write, so after a success refusal() is empty.
    m_refusal.clear();
    if (m_connection.execute(sql, values))
        return true;
    m_refusal = refusalReason(values, m_connection.lastError());
    return false;
}

VisitStore::Outcome VisitStore::load(qint64 id, Record &visit) {
    if (!m_recordset.open(QStringLiteral("select * from 门诊日志 where ID = ?"),
                          Recordset::SelectStatement, {id}))
        return Outcome::Refused;
    m_recordset.first();
    // When the query finds no row for this ID, the recordset is closed before returning Gone, just
    // as it is after a successful read.
    if (m_recordset.endReached()) {
        m_recordset.close();
        return Outcome::Gone;
    }
    VisitForm &form = visit.form;
    // Each entry pairs a form field with its column; 内容 fills prescription and 就诊日期 fills date.
    const struct {
        QString *field;
        const char16_t *column;
    } fields[] = {
        {&form.name, u"姓名"},         {&form.sex, u"性别"},       {&form.age, u"年龄"},
        {&form.department, u"科别"},   {&form.phone, u"电话"},     {&form.address, u"住址"},
        {&form.complaint, u"主诉"},    {&form.diagnosis, u"诊断"}, {&form.allergies, u"过敏史"},
        {&form.prescription, u"内容"}, {&form.date, u"就诊日期"}};
    for (const auto &entry : fields)
        *entry.field = m_recordset.text(QStringView(entry.column));
    // Only the exact text 已结算 counts as settled; any other value, including an empty one, reads as
    // unsettled.
    visit.settled = m_recordset.text(u"是否结算") == QStringLiteral("已结算");
    visit.total = m_recordset.text(u"总价");
    m_recordset.close();
    return Outcome::Stored;
}

QString VisitStore::readError() const {
    return m_connection.lastError();
}
