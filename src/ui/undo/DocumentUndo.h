#pragma once

#include <QObject>

#include <memory>
#include <string>

class QUndoStack;

namespace drovan {
class ChargeTable;
class CollectionDocument;
struct ChargeRecord;
struct DistrictConfirmation;
struct DocumentChange;
struct TaxYearConfirmation;
} // namespace drovan

namespace drovan::ui {

// The user's changes to the open collection, each one step on an undo stack. Every step runs the
// document's own operations, so the total, the grid and the red cells follow by themselves. The
// stack's clean state is the document's saved state: undoing back to the last save or load hides
// the unsaved-changes note again, and whatever marks the document saved makes the stack clean.
class DocumentUndo final : public QObject {
    Q_OBJECT
public:
    explicit DocumentUndo(CollectionDocument &document, QObject *parent = nullptr);
    ~DocumentUndo() override;

    QUndoStack &stack() { return *stack_; }

    void addCharge(const ChargeRecord &record);
    // The current row takes `record`.
    void changeCurrentCharge(const ChargeRecord &record);
    void deleteCurrentCharge();
    void deleteAllCharges();
    // The district dialog's OK. The kind alone is no change of the collection: it is applied
    // without a step, as it marks nothing unsaved.
    void changeDistrict(const DistrictConfirmation &confirmation);
    // The tax year dialog's OK; the same year is no step.
    void changeTaxYear(const TaxYearConfirmation &confirmation);
    // Appends `rows` at the end as one step, "Import Charges"; the first of them becomes the
    // current row.
    void importCharges(ChargeTable rows);

    // Start New, Load and File > New: nothing is left to undo or redo.
    void clear();
    // A recovered collection: nothing to undo or redo, and no step leads back to a saved state,
    // since none of its states is on disk.
    void clearUnsaved();

    // The main window passes on every change of the document.
    void documentChanged(const DocumentChange &change);

private:
    CollectionDocument &document_;
    std::unique_ptr<QUndoStack> stack_;
};

} // namespace drovan::ui
