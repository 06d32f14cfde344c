/*
 * Gives a grid cell a red background when the model's cell-state role reports the red state, and
 * leaves the default style for every other cell.
 */
#include "models/ChargeGridDelegate.h"

#include "models/ChargeTableModel.h"
#include "widgets/Colours.h"

namespace drovan::ui {

void ChargeGridDelegate::cxGrid_PaymentsDBTableView1CustomDrawCell(QStyleOptionViewItem &option,
                                                                   const QModelIndex &index) const {
    const QVariant state = index.data(ChargeTableModel::CellStateRole);
    // A missing state or any other state keeps the brush the base style chose.
    if (state.isValid() && state.toInt() == static_cast<int>(CellState::Red))
        option.backgroundBrush = colours::red;
}

void ChargeGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const {
    // The base options are filled first, so only the background brush changes; text, font and
    // alignment stay as the base set them.
    QStyledItemDelegate::initStyleOption(option, index);
    cxGrid_PaymentsDBTableView1CustomDrawCell(*option, index);
}

} // namespace drovan::ui
