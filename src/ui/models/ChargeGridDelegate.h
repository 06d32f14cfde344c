#pragma once

#include <QStyledItemDelegate>

namespace drovan::ui {

// Paints the main grid's cells: a cell whose state is red (the model's
// cell-state role, decided by the core's red-cell rule) gets a red background;
// every other cell is painted normally.
class ChargeGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Runs each time a cell is painted; it only chooses the cell's background.
    void cxGrid_PaymentsDBTableView1CustomDrawCell(QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace drovan::ui
