/*
 * Presents the charges of a CollectionDocument as a Qt table and keeps any view on it in step with
 * the document. The model holds no rows of its own: rowCount and data read the document's
 * ChargeTable on every call, so the document must outlive the model. The main window forwards each
 * DocumentChange to documentChanged, which turns the document's paired about-to and done notices
 * into Qt's begin and end calls for reset, insert and remove. Each pair must arrive in that order,
 * or the view's idea of the row count goes stale.
 */
#include "ChargeTableModel.h"

#include "Platform.h"
#include "TextCodec.h"

namespace drovan::ui {

// The model's column numbers are cast straight to ChargeColumn, as data does for cellStateOf. The
// build fails if the first, the amount or the last column stops matching.
static_assert(static_cast<int>(ChargeColumn::Jurisdiction) == ChargeTableModel::Jurisdiction &&
              static_cast<int>(ChargeColumn::Payment_Amount) == ChargeTableModel::Payment_Amount &&
              static_cast<int>(ChargeColumn::Explanation_Button) ==
                  ChargeTableModel::Explanation_Button);

ChargeTableModel::ChargeTableModel(const CollectionDocument &document, QObject *parent)
    : QAbstractTableModel(parent), document_(document) {}

int ChargeTableModel::rowCount(const QModelIndex &parent) const {
    // A flat table: only the invisible root has rows, so views never look for children.
    if (parent.isValid())
        return 0;
    return static_cast<int>(document_.charges().rowCount());
}

int ChargeTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChargeTableModel::data(const QModelIndex &index, int role) const {
    // An index outside the table yields an empty QVariant instead of reading past the
    // ChargeTable's rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // The alignment check comes before the role filter below, which would otherwise return nothing
    // for this role.
    if (role == Qt::TextAlignmentRole && index.column() == Payment_Amount)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The cell state is returned as a plain int for every column.
    if (role == CellStateRole)
        return static_cast<int>(cellStateOf(document_.charges(),
                                            static_cast<std::size_t>(index.row()),
                                            static_cast<ChargeColumn>(index.column())));
    // DisplayRole and RawValueRole share the column switch below; every other role gets nothing.
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    const ChargeTable &table = document_.charges();
    const auto row = static_cast<std::size_t>(index.row());
    switch (index.column()) {
    case Jurisdiction:
        return toQString(table.jurisdiction(row));
    case Folio_Number:
        return toQString(table.folioNumber(row));
    case Name:
        return toQString(table.name(row));
    case Payment_Amount:
        // RawValueRole gives the amount's plain text from toPlain, while display formats it with
        // the model's locale through currencyAmount.
        if (role == RawValueRole)
            return QString::fromStdString(table.amount(row).toPlain());
        return currencyAmount(table.amount(row), locale_);
    case Explanation:
        return toQString(table.explanation(row));
    case Explanation_Note:
        return toQString(table.explanationNote(row));
    case Explanation_Button:
        return toQString(table.explanationButton(row));
    default:
        return {};
    }
}

QVariant ChargeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to the base class, so rows show its default
    // numbering.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Jurisdiction:
        return QStringLiteral("Jur");
    case Folio_Number:
        return QStringLiteral("Folio #");
    case Name:
        return QStringLiteral("Name");
    case Payment_Amount:
        return QStringLiteral("Amount");
    case Explanation:
        return QStringLiteral("Explanation");
    case Explanation_Note:
        return QStringLiteral("Explanation Note");
    case Explanation_Button:
        return QStringLiteral("Explanation Type");
    default:
        return {};
    }
}

void ChargeTableModel::documentChanged(const DocumentChange &change) {
    // The row is read for every kind but is used only by the per-row kinds.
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
        // One charge changed: the whole row is repainted, from the first column to the last.
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        break;
    // These kinds carry no rows, so the model ignores them; the main window refreshes its labels
    // for them.
    case ChangeKind::Header:
    case ChangeKind::FileState:
    case ChangeKind::Total:
    case ChangeKind::Unsaved:
        break;
    }
}

} // namespace drovan::ui
