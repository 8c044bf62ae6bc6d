/*
 * Serves a list of register lines to Qt views, with columns, headings and cell texts taken from
 * the design fixed at construction. Ticks live in a vector parallel to the lines, so setLines
 * fills both inside one model reset, and later tick changes go through setTicked or setAllTicked,
 * which notify the views. Cell texts are made a row at a time, on demand, behind a one-row cache
 * that setLines has to empty.
 */
#include "registermodel.h"

namespace registers {

namespace {

const RegisterColumn &column(Design design, int c)
{
    return Columns(design).at(c);
}

} // namespace

RegisterModel::RegisterModel(Design design, QObject *parent)
    : QAbstractTableModel(parent), m_design(design)
{
    const QList<RegisterColumn> &columns = Columns(design);
    // Skips leading columns of width 0: with widths 0, 0, 80 the tick lands in column 2. The + 1
    // stops the walk at the last column when all are hidden, and leaves 0 for an empty list.
    while (m_tickColumn + 1 < columns.size() && columns.at(m_tickColumn).width == 0)
        ++m_tickColumn;
}

void RegisterModel::setLines(QList<RegisterLine> lines, bool ticked)
{
    beginResetModel();
    m_lines = std::move(lines);
    m_ticked.assign(size_t(m_lines.size()), ticked);
    // After a refill the same row number means another line, so a kept row would show the old
    // texts.
    m_cachedRow = -1;
    endResetModel();
}

void RegisterModel::setAllTicked(bool ticked)
{
    // Without lines the last row would be -1 and the signal would carry invalid indexes.
    if (m_lines.isEmpty())
        return;
    m_ticked.assign(m_ticked.size(), ticked);
    emit dataChanged(index(0, m_tickColumn), index(rowCount() - 1, m_tickColumn),
                     {Qt::CheckStateRole});
}

void RegisterModel::setTicked(int row, bool ticked)
{
    // at() throws std::out_of_range for a row outside the list, before any view is notified.
    m_ticked.at(size_t(row)) = ticked;
    emit dataChanged(index(row, m_tickColumn), index(row, m_tickColumn), {Qt::CheckStateRole});
}

QList<qint64> RegisterModel::tickedIds() const
{
    QList<qint64> ids;
    for (qsizetype row = 0; row < m_lines.size(); ++row) {
        if (m_ticked[size_t(row)])
            ids << m_lines.at(row).voucherId;
    }
    return ids;
}

QList<QStringList> RegisterModel::texts() const
{
    QList<QStringList> rows;
    rows.reserve(m_lines.size());
    for (const RegisterLine &line : m_lines)
        rows << LineTexts(line, m_design);
    return rows;
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Columns(m_design).size());
}

// The reference is to the cache itself, so a call for another row changes the texts it shows.
const QStringList &RegisterModel::rowTexts(int row) const
{
    if (row != m_cachedRow) {
        m_cachedTexts = LineTexts(m_lines.at(row), m_design);
        m_cachedRow = row;
    }
    return m_cachedTexts;
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowTexts(index.row()).value(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column(m_design, index.column()).alignment);
    case Qt::CheckStateRole:
        if (index.column() == m_tickColumn)
            return m_ticked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
        return {};
    case VoucherIdRole:
        return m_lines.at(index.row()).voucherId;
    default:
        return {};
    }
}

bool RegisterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != m_tickColumn || role != Qt::CheckStateRole)
        return false;
    // Any state other than Qt::Checked, a partial check included, clears the tick.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == m_tickColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return Headings(m_design).value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column(m_design, section).alignment);
    return {};
}

int RegisterModel::columnWidth(int column) const
{
    // Qualified because the parameter hides the function of the same name.
    return registers::column(m_design, column).width;
}

} // namespace registers
