#pragma once

#include "document/ChargeViews.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <vector>

namespace drovan::ui {

// The type summary as its grid shows it: a snapshot of totals, read only. It changes only when
// given new rows, never with the document.
class TypeSummaryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Explanation_Button, Payment_Amount, ColumnCount };
    // The stored value of a cell: the type as stored, the amount's plain form.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit TypeSummaryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(std::vector<TypeSummaryRow> rows);
    const std::vector<TypeSummaryRow> &rows() const { return rows_; }
    void setLocale(const QLocale &locale) { locale_ = locale; }

private:
    std::vector<TypeSummaryRow> rows_;
    QLocale locale_;
};

// The note summary as its grid shows it: totals per type and explanation, a snapshot as above.
class NoteSummaryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Explanation_Button, Explanation, Payment_Amount, ColumnCount };
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit NoteSummaryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(std::vector<NoteSummaryRow> rows);
    const std::vector<NoteSummaryRow> &rows() const { return rows_; }
    void setLocale(const QLocale &locale) { locale_ = locale; }

private:
    std::vector<NoteSummaryRow> rows_;
    QLocale locale_;
};

} // namespace drovan::ui
