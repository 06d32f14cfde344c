#pragma once

#include "document/ChargeOrder.h"
#include "document/ChargeViews.h"
#include "document/CollectionDocument.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace drovan::ui {

// The charge table as the main grid shows it: one line per row, read only, in entry order or
// sorted by a column. Sorting orders the view only; the table keeps entry order. Model rows are
// view rows: entryRow() and viewRow() translate.
class ChargeTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // A column's place in the model: the order of the core's ChargeColumn.
    static constexpr int column(ChargeColumn c) { return static_cast<int>(c); }
    static constexpr int ColumnCount = static_cast<int>(ChargeColumn::Explanation_Button) + 1;
    // The stored value of a cell: text as stored, the amount's plain form.
    static constexpr int RawValueRole = Qt::UserRole + 1;
    // What a cell's value means for its look, a CellState as int (the core's red-cell rule).
    static constexpr int CellStateRole = Qt::UserRole + 2;
    using CellState = drovan::CellState;

    explicit ChargeTableModel(const CollectionDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column below 0 returns to entry order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const ChargeOrder &order() const { return order_; }
    std::size_t entryRow(int viewRow) const {
        return order_.entryRow(static_cast<std::size_t>(viewRow));
    }
    int viewRow(std::size_t entryRow) const { return static_cast<int>(order_.viewRow(entryRow)); }

    // Follows the document's row changes: inserted, removed and changed rows reach the views one
    // by one, so they keep their selection and scroll position, and take their place in a sorted
    // view; a new table is one reset, and shows in entry order.
    void documentChanged(const DocumentChange &change);
    void setLocale(const QLocale &locale) { locale_ = locale; }

private:
    const CollectionDocument &document_;
    QLocale locale_;
    ChargeOrder order_;
};

} // namespace drovan::ui
