/*
 * Shows an import check's candidate rows next to their verdicts: the cells come from the check's
 * rows, the Problem column from each verdict, and a rejected row has a red background. The
 * vertical header gives each row's number in the source file. setCheck swaps the shown check in
 * one reset, and a null check shows no rows. Each call reads through the stored pointer, so the
 * check must stay alive and unchanged while it is set.
 */
#include "models/ImportPreviewModel.h"

#include "import/ImportCheck.h"
#include "platform/TextCodec.h"
#include "widgets/Colours.h"

#include <QBrush>

namespace drovan::ui {

ImportPreviewModel::ImportPreviewModel(QObject *parent) : QAbstractTableModel(parent) {}

void ImportPreviewModel::setCheck(const ImportCheck *check) {
    beginResetModel();
    check_ = check;
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || check_ == nullptr)
        return 0;
    return static_cast<int>(check_->checks.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const {
    // The validity check rejects invalid indexes, out-of-range indexes and indexes that belong to
    // other models.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || check_ == nullptr)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // The same row index reads the verdict here and the row's cells below.
    const ImportRowCheck &verdict = check_->checks[row];
    if (role == Qt::BackgroundRole)
        return verdict.accepted ? QVariant() : QVariant(QBrush(colours::red));
    if (role != Qt::DisplayRole)
        return {};
    const ChargeTable &rows = check_->rows;
    switch (index.column()) {
    case Jurisdiction:
        return toQString(rows.jurisdiction(row));
    case Folio_Number:
        return toQString(rows.folioNumber(row));
    case Name:
        return toQString(rows.name(row));
    case Amount:
        // The amount is shown fixed to two decimal places, with no locale formatting.
        return toQString(rows.amount(row).toFixed2());
    case Explanation:
        return toQString(rows.explanation(row));
    case Problem:
        return toQString(verdict.problem);
    default:
        return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Roles other than display give nothing in either orientation; unlike ChargeTableModel,
    // nothing falls back to the base class.
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        if (check_ == nullptr || section < 0 || section >= rowCount())
            return {};
        // fileRowNumber turns the verdict's sheet row into the number shown, so a user can find
        // the row in the imported file.
        return QString::number(
            fileRowNumber(check_->checks[static_cast<std::size_t>(section)].sheetRow));
    }
    switch (section) {
    case Jurisdiction:
        return QStringLiteral("Jurisdiction");
    case Folio_Number:
        return QStringLiteral("Folio Number");
    case Name:
        return QStringLiteral("Name");
    case Amount:
        return QStringLiteral("Amount");
    case Explanation:
        return QStringLiteral("Explanation");
    case Problem:
        return QStringLiteral("Problem");
    default:
        return {};
    }
}

} // namespace drovan::ui
