/*
 * Serves two read-only table models over row snapshots: setRows swaps in a whole vector under a
 * model reset, and data reads each cell from that vector when a view asks for it. Amount cells
 * share one helper that gives right alignment, the amount formatted for the locale last given with
 * setLocale, or the amount's plain form for the raw-value role. Both tables are flat: any index
 * with a valid parent, or outside the rows and columns, yields nothing.
 */
#include "models/SummaryModels.h"

#include "platform/Platform.h"
#include "platform/TextCodec.h"

namespace drovan::ui {
namespace {

// True only for a top-level index inside the table; with 3 rows and 2 columns, row 3 or column 2
// fails, as does any child index.
bool isRowOf(const QModelIndex &index, std::size_t rows, int columns) {
    return index.isValid() && !index.parent().isValid() && index.row() >= 0 &&
           static_cast<std::size_t>(index.row()) < rows && index.column() >= 0 &&
           index.column() < columns;
}

// Callers pass only the display, raw-value or alignment role here, so every role but the first two
// gets the plain form.
QVariant amountData(const CurrencySum &amount, int role, const QLocale &locale) {
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole)
        return currencyAmount(amount, locale);
    return QString::fromStdString(amount.toPlain());
}

// A section outside 0..count-1 gets no caption rather than reading past the array.
QVariant header(const char *const *captions, int count, int section) {
    if (section < 0 || section >= count)
        return {};
    return QString::fromLatin1(captions[section]);
}

// Captions follow each model's Column order, and each array must hold ColumnCount entries because
// header is given that count.
constexpr const char *kTypeCaptions[] = {"Type", "Amount"};
constexpr const char *kNoteCaptions[] = {"Type", "Explanation", "Amount"};

} // namespace

TypeSummaryModel::TypeSummaryModel(QObject *parent) : QAbstractTableModel(parent) {}

int TypeSummaryModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TypeSummaryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The amount column also answers alignment so it lines up right; the type column answers only
// display and raw value, and every other role or column is empty.
QVariant TypeSummaryModel::data(const QModelIndex &index, int role) const {
    if (!isRowOf(index, rows_.size(), ColumnCount))
        return {};
    const TypeSummaryRow &row = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == Payment_Amount &&
        (role == Qt::DisplayRole || role == RawValueRole || role == Qt::TextAlignmentRole))
        return amountData(row.Payment_Amount, role, locale_);
    if (index.column() == Explanation_Button && (role == Qt::DisplayRole || role == RawValueRole))
        return toQString(row.Explanation_Button);
    return {};
}

QVariant TypeSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header(kTypeCaptions, ColumnCount, section);
}

// The reset brackets the swap so attached views drop their indexes into the old vector before it
// is replaced.
void TypeSummaryModel::setRows(std::vector<TypeSummaryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

NoteSummaryModel::NoteSummaryModel(QObject *parent) : QAbstractTableModel(parent) {}

int NoteSummaryModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NoteSummaryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NoteSummaryModel::data(const QModelIndex &index, int role) const {
    if (!isRowOf(index, rows_.size(), ColumnCount))
        return {};
    const NoteSummaryRow &row = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == Payment_Amount &&
        (role == Qt::DisplayRole || role == RawValueRole || role == Qt::TextAlignmentRole))
        return amountData(row.Payment_Amount, role, locale_);
    // From here only the two text columns remain, and each gives the same stored text for display
    // and for raw value.
    if (role != Qt::DisplayRole && role != RawValueRole)
        return {};
    if (index.column() == Explanation_Button)
        return toQString(row.Explanation_Button);
    if (index.column() == Explanation)
        return toQString(row.Explanation);
    return {};
}

QVariant NoteSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return header(kNoteCaptions, ColumnCount, section);
}

void NoteSummaryModel::setRows(std::vector<NoteSummaryRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace drovan::ui
