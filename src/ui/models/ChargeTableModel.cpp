/*
 * Presents the document's charge table to views through a ChargeOrder that maps each view row to
 * an entry row. data() translates the view row to the entry row, then reads that row of the table;
 * the amount also has a locale-free raw form, and each cell has a cell state. sort() only rebuilds
 * the order, moving persistent indexes so that selections stay on their charges. documentChanged()
 * turns each document change into the matching Qt reset, insert, remove or move notification,
 * updating the order between each begin and end call so that views and table stay in step.
 */
#include "models/ChargeTableModel.h"

#include "platform/Collation.h"
#include "platform/Platform.h"
#include "platform/TextCodec.h"

namespace drovan::ui {

ChargeTableModel::ChargeTableModel(const CollectionDocument &document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {
    // Starts in entry order, with one view row for each table row.
    order_.showEntryOrder(document_.charges().rowCount());
}

int ChargeTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(order_.size());
}

int ChargeTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChargeTableModel::data(const QModelIndex &index, int role) const {
    // Rows past the order's size and columns past ColumnCount give an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // Alignment is answered before any row lookup; only the amount column is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == column(ChargeColumn::Payment_Amount))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const auto row = entryRow(index.row());
    if (role == CellStateRole)
        return static_cast<int>(
            cellStateOf(document_.charges(), row, static_cast<ChargeColumn>(index.column())));
    // Roles other than display and raw value, such as tooltips, give nothing.
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    const ChargeTable &table = document_.charges();
    switch (static_cast<ChargeColumn>(index.column())) {
    case ChargeColumn::Jurisdiction:
        return toQString(table.jurisdiction(row));
    case ChargeColumn::Folio_Number:
        return toQString(table.folioNumber(row));
    case ChargeColumn::Name:
        return toQString(table.name(row));
    case ChargeColumn::Payment_Amount:
        // The raw role gives the amount's plain form without locale formatting; display gives a
        // currency string in the model's locale.
        if (role == RawValueRole)
            return QString::fromStdString(table.amount(row).toPlain());
        return currencyAmount(table.amount(row), locale_);
    case ChargeColumn::Explanation:
        return toQString(table.explanation(row));
    case ChargeColumn::Explanation_Note:
        return toQString(table.explanationNote(row));
    case ChargeColumn::Explanation_Button:
        return toQString(table.explanationButton(row));
    }
    return {};
}

QVariant ChargeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (static_cast<ChargeColumn>(section)) {
    case ChargeColumn::Jurisdiction:
        return QStringLiteral("Jur");
    case ChargeColumn::Folio_Number:
        return QStringLiteral("Folio #");
    case ChargeColumn::Name:
        return QStringLiteral("Name");
    case ChargeColumn::Payment_Amount:
        return QStringLiteral("Amount");
    case ChargeColumn::Explanation:
        return QStringLiteral("Explanation");
    case ChargeColumn::Explanation_Note:
        return QStringLiteral("Explanation Note");
    case ChargeColumn::Explanation_Button:
        return QStringLiteral("Explanation Type");
    }
    return {};
}

void ChargeTableModel::sort(int column, Qt::SortOrder order) {
    // An out-of-range column is ignored; a negative column returns to entry order, and does
    // nothing when the view is already in entry order.
    if (column >= ColumnCount || (column < 0 && !order_.isSorted()))
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row stay on their charges.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> charges;
    charges.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex &index : before)
        charges.push_back(entryRow(index.row()));
    const ChargeTable &table = document_.charges();
    if (column < 0)
        order_.showEntryOrder(table.rowCount());
    else
        order_.sortBy(table, static_cast<ChargeColumn>(column),
                      order == Qt::AscendingOrder ? SortDirection::Ascending
                                                  : SortDirection::Descending,
                      collationOf(locale_));
    QModelIndexList after;
    after.reserve(before.size());
    // Each saved charge is looked up at its new view row in its old column, pairing before[i] with
    // after[i].
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(viewRow(charges[static_cast<std::size_t>(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ChargeTableModel::documentChanged(const DocumentChange &change) {
    const ChargeTable &table = document_.charges();
    switch (change.kind) {
    case ChangeKind::ChargesAboutToReset:
        beginResetModel();
        break;
    case ChangeKind::ChargesReset:
        // A reset rebuilds the order in entry order between the begin and end calls, so any sort
        // is dropped.
        order_.showEntryOrder(table.rowCount());
        endResetModel();
        break;
    case ChangeKind::ChargeAboutToBeInserted:
        // Where a row shows in a sorted view is known once it is in the table.
        break;
    case ChangeKind::ChargeInserted: {
        // The new entry row is placed in the view first, then exactly that one row is announced
        // and inserted into the order.
        const std::size_t view = order_.placeOfInserted(table, change.row);
        beginInsertRows({}, static_cast<int>(view), static_cast<int>(view));
        order_.insert(view, change.row);
        endInsertRows();
        break;
    }
    case ChangeKind::ChargeAboutToBeRemoved: {
        // The view row is taken while the entry row still maps; the matching endRemoveRows waits
        // for ChargeRemoved, after the table has dropped the row.
        const int view = viewRow(change.row);
        beginRemoveRows({}, view, view);
        order_.remove(change.row);
        break;
    }
    case ChangeKind::ChargeRemoved:
        endRemoveRows();
        break;
    case ChangeKind::ChargeChanged: {
        const int from = viewRow(change.row);
        const auto to = static_cast<int>(order_.placeOfChanged(table, change.row));
        if (to != from) {
            // Qt's destination counts positions before the move, so a downward move passes one
            // past the target: from 2 to 5 passes 6, and the row ends at 5; from 5 to 2 passes 2.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
            order_.move(change.row, static_cast<std::size_t>(to));
            endMoveRows();
        }
        // The row is refreshed at its final place whether or not it moved, because its values
        // changed.
        Q_EMIT dataChanged(index(to, 0), index(to, ColumnCount - 1));
        break;
    }
    // These changes do not touch the charge rows, so the views need no notice.
    case ChangeKind::Header:
    case ChangeKind::FileState:
    case ChangeKind::Total:
    case ChangeKind::Unsaved:
        break;
    }
}

} // namespace drovan::ui
