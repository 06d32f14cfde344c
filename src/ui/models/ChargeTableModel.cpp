#include "models/ChargeTableModel.h"

#include "platform/Platform.h"
#include "platform/TextCodec.h"

namespace drovan::ui {

ChargeTableModel::ChargeTableModel(const CollectionDocument &document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {}

int ChargeTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(document_.charges().rowCount());
}

int ChargeTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChargeTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == column(ChargeColumn::Payment_Amount))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == CellStateRole)
        return static_cast<int>(cellStateOf(document_.charges(),
                                            static_cast<std::size_t>(index.row()),
                                            static_cast<ChargeColumn>(index.column())));
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    const ChargeTable &table = document_.charges();
    const auto row = static_cast<std::size_t>(index.row());
    switch (static_cast<ChargeColumn>(index.column())) {
    case ChargeColumn::Jurisdiction:
        return toQString(table.jurisdiction(row));
    case ChargeColumn::Folio_Number:
        return toQString(table.folioNumber(row));
    case ChargeColumn::Name:
        return toQString(table.name(row));
    case ChargeColumn::Payment_Amount:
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

void ChargeTableModel::documentChanged(const DocumentChange &change) {
    const auto row = static_cast<int>(change.row);
    switch (change.kind) {
    case ChangeKind::ChargesAboutToReset:
        beginResetModel();
        break;
    case ChangeKind::ChargesReset:
        endResetModel();
        break;
    case ChangeKind::ChargeAboutToBeInserted:
        beginInsertRows({}, row, row);
        break;
    case ChangeKind::ChargeInserted:
        endInsertRows();
        break;
    case ChangeKind::ChargeAboutToBeRemoved:
        beginRemoveRows({}, row, row);
        break;
    case ChangeKind::ChargeRemoved:
        endRemoveRows();
        break;
    case ChangeKind::ChargeChanged:
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        break;
    case ChangeKind::Header:
    case ChangeKind::FileState:
    case ChangeKind::Total:
    case ChangeKind::Unsaved:
        break;
    }
}

} // namespace drovan::ui
