#pragma once

#include <QAbstractTableModel>

namespace drovan {
struct ImportCheck;
}

namespace drovan::ui {

// The rows of a file being imported, each as it would be stored, refused rows red with their
// reason in the last column. Cells are made when a view asks for them, so a file of a hundred
// thousand rows shows at once.
class ImportPreviewModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Jurisdiction, Folio_Number, Name, Amount, Explanation, Problem, ColumnCount };

    explicit ImportPreviewModel(QObject *parent = nullptr);

    // The check to show; null for none. It must outlive its showing.
    void setCheck(const ImportCheck *check);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Columns by name; rows by their number in the file.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ImportCheck *check_ = nullptr;
};

} // namespace drovan::ui
