/*
 * Looks up values in rows already held in memory and turns stored values into text, numbers and
 * dates. A name becomes a column index by a linear search, and the value is then taken at the
 * cursor or at a given row; an unknown column throws DbError 3265 and a missing row 3021. The
 * three converters at the end use no record set state and work on the value alone.
 */
#include "recordset.h"

#include "dberror.h"

#include "platform/core/numbers.h"

namespace platform {

RecordSet::RecordSet(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

int RecordSet::fieldIndex(QStringView name) const
{
    // The first match wins: with fields "id" and "ID" a name finds index 0, and the second column
    // is reached by index only.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (QStringView(m_fields.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void RecordSet::checkCurrent() const
{
    // Covers an empty set too: there m_pos 0 is already not below size 0.
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(3021, QStringLiteral("No current record."));
}

QVariant RecordSet::value(QStringView name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(3265,
                      QStringLiteral("Item not found in this collection: ") + name.toString());
    // The name is settled before the row, so an unknown field on an empty set throws 3265, not
    // 3021.
    return value(column);
}

QVariant RecordSet::value(int column) const
{
    checkCurrent();
    const QVariantList &row = m_rows.at(m_pos);
    if (column < 0 || column >= row.size())
        throw DbError(3265, QStringLiteral("Item not found in this collection."));
    return row.at(column);
}

QVariant RecordSet::at(qsizetype row, QStringView name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(3265,
                      QStringLiteral("Item not found in this collection: ") + name.toString());
    if (row < 0 || row >= m_rows.size())
        throw DbError(3021, QStringLiteral("No current record."));
    return m_rows.at(row).at(column);
}

QString textOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numbers::plainNumber(value.toDouble());
    return value.toString();
}

double numberOf(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QString)
        return numbers::valOf(value.toString());
    return value.toDouble();
}

QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.isNull())
        return {};
    // Ten characters hold yyyy-MM-dd, so a time after them does not spoil the parse.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace platform
