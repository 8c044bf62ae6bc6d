#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// A stored value as the program reads it; the typed getters of RecordSet
// read their column with these.
// Text: a Null is the empty text, a fraction its plain number text
// (numbers::plainNumber), anything else its text as stored.
QString textOf(const QVariant &value);
// Number: a Null is 0, a text is read as the program reads typed numbers
// (numbers::valOf; throws RuntimeError 6 when too large for a double).
double numberOf(const QVariant &value);
// Date: a date value, or the date at the start of a stored ISO text; a Null
// or any other text is the null date.
QDate dateOf(const QVariant &value);

// A static record set: every row is read when the query runs, then walked
// with a cursor. Values are QVariants; a stored Null stays a null QVariant.
// Field names are found without regard to case, as SQL names are.
class RecordSet
{
public:
    RecordSet() = default;
    RecordSet(QStringList fields, QList<QVariantList> rows);

    const QStringList &fields() const { return m_fields; }
    const QList<QVariantList> &rows() const { return m_rows; }
    qsizetype recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    bool eof() const { return m_pos >= m_rows.size(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    qsizetype position() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    void moveNext()
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    void movePrevious()
    {
        if (m_pos >= 0)
            --m_pos;
    }
    void move(qsizetype row) { m_pos = row; }

    // Index of a field by name (any case), or -1.
    int fieldIndex(QStringView name) const;
    bool hasField(QStringView name) const { return fieldIndex(name) >= 0; }

    // Value of the current row. Throws DbError (missing column) for an unknown
    // field and (no current record) when the cursor is past either end.
    QVariant value(QStringView name) const;
    QVariant value(int column) const;
    QVariant operator[](QStringView name) const { return value(name); }

    // The current row's value read as textOf, numberOf and dateOf read it.
    QString text(QStringView name) const { return textOf(value(name)); }
    double number(QStringView name) const { return numberOf(value(name)); }
    QDate date(QStringView name) const { return dateOf(value(name)); }

    // Value of any row without moving the cursor.
    QVariant at(qsizetype row, QStringView name) const;

private:
    void checkCurrent() const;

    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_pos = 0;
};

} // namespace platform
