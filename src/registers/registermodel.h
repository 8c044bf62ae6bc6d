#pragma once

#include "milkregister.h"

#include <QAbstractTableModel>
#include <QList>

#include <vector>

namespace registers {

// A register's lines as a read-only table with a tick in the first column
// shown: the texts of the list's design, the column's alignment, and the
// entry's voucher id under VoucherIdRole. A refill replaces every line at
// once and drops every tick.
class RegisterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int VoucherIdRole = Qt::UserRole;

    explicit RegisterModel(Design design, QObject *parent = nullptr);

    Design design() const { return m_design; }
    void setLines(QList<RegisterLine> lines, bool ticked);
    const QList<RegisterLine> &lines() const { return m_lines; }
    void setAllTicked(bool ticked);
    bool isTicked(int row) const { return m_ticked.at(size_t(row)); }
    void setTicked(int row, bool ticked);
    QList<qint64> tickedIds() const;
    // Every line's texts, in the list's order.
    QList<QStringList> texts() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column's width on the screen, in pixels; 0: hidden.
    int columnWidth(int column) const;
    // The column whose check box ticks a line.
    int tickColumn() const { return m_tickColumn; }

private:
    const QStringList &rowTexts(int row) const;

    Design m_design;
    int m_tickColumn = 0;
    QList<RegisterLine> m_lines;
    std::vector<bool> m_ticked;
    // A view asks a row's cells one after the other: its texts are made once.
    mutable int m_cachedRow = -1;
    mutable QStringList m_cachedTexts;
};

} // namespace registers
