/*
 * Wraps each user change to the collection in a QUndoCommand whose redo and undo call the
 * document's own operations. DocumentUndo pushes these commands onto its stack. It keeps the
 * stack's clean state and the document's saved mark in step: the stack's cleanChanged signal marks
 * the document, and documentChanged sets the stack clean when the document becomes saved. Each
 * command keeps a reference to the document and any rows or header it needs to go back.
 */
#include "undo/DocumentUndo.h"

#include "document/CollectionDocument.h"
#include "entry/DistrictChoice.h"
#include "entry/TaxYearChoice.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <optional>

namespace drovan::ui {
namespace {

class AddCharge final : public QUndoCommand {
public:
    // The row is the row count at construction, so the record goes at the end. Undo removes that
    // same index, which holds because the stack replays steps in order.
    AddCharge(CollectionDocument &document, ChargeRecord record)
        : QUndoCommand(QStringLiteral("Add Charge")), document_(document),
          record_(std::move(record)), row_(document.charges().rowCount()) {}
    void redo() override { document_.insertCharge(row_, record_); }
    void undo() override { document_.removeCharge(row_); }

private:
    CollectionDocument &document_;
    ChargeRecord record_;
    std::size_t row_;
};

class ChangeCharge final : public QUndoCommand {
public:
    // `before_` is read here, before QUndoStack::push runs redo, so undo restores the row as it
    // was.
    ChangeCharge(CollectionDocument &document, std::size_t row, ChargeRecord record)
        : QUndoCommand(QStringLiteral("Change Charge")), document_(document), row_(row),
          before_(document.charges().row(row)), after_(std::move(record)) {}
    void redo() override { document_.replaceCharge(row_, after_); }
    void undo() override { document_.replaceCharge(row_, before_); }

private:
    CollectionDocument &document_;
    std::size_t row_;
    ChargeRecord before_;
    ChargeRecord after_;
};

class DeleteCharge final : public QUndoCommand {
public:
    // The record is copied before push runs redo, which is what lets undo insert it back at the
    // same index.
    DeleteCharge(CollectionDocument &document, std::size_t row)
        : QUndoCommand(QStringLiteral("Delete Charge")), document_(document), row_(row),
          record_(document.charges().row(row)) {}
    void redo() override { document_.removeCharge(row_); }
    void undo() override { document_.insertCharge(row_, record_); }

private:
    CollectionDocument &document_;
    std::size_t row_;
    ChargeRecord record_;
};

// Holds the deleted rows themselves, moved out of the document and back: no copy of a big table.
class DeleteAllCharges final : public QUndoCommand {
public:
    explicit DeleteAllCharges(CollectionDocument &document)
        : QUndoCommand(QStringLiteral("Delete All Charges")), document_(document) {}
    // Each redo takes the rows again. Undo moves them back into the document, so the command holds
    // the rows only while they are deleted.
    void redo() override { rows_ = document_.takeCharges(); }
    void undo() override { document_.replaceCharges(std::move(rows_)); }

private:
    CollectionDocument &document_;
    ChargeTable rows_;
};

class ChangeHeader final : public QUndoCommand {
public:
    ChangeHeader(const QString &text, CollectionDocument &document, CollectionHeader after)
        : QUndoCommand(text), document_(document), before_(document.header()),
          after_(std::move(after)) {}
    void redo() override { document_.setHeader(after_); }
    void undo() override { document_.setHeader(before_); }

private:
    CollectionDocument &document_;
    CollectionHeader before_;
    CollectionHeader after_;
};

class ImportCharges final : public QUndoCommand {
public:
    // `first_` is the row count before the import, so undo removes exactly the appended rows from
    // there to the end.
    ImportCharges(CollectionDocument &document, ChargeTable rows)
        : QUndoCommand(QStringLiteral("Import Charges")), document_(document),
          rows_(std::move(rows)), first_(document.charges().rowCount()) {}
    void redo() override { document_.appendCharges(rows_); }
    void undo() override { document_.removeChargesFrom(first_); }

private:
    CollectionDocument &document_;
    ChargeTable rows_;
    std::size_t first_;
};

} // namespace

DocumentUndo::DocumentUndo(CollectionDocument &document, QObject *parent)
    : QObject(parent), document_(document), stack_(std::make_unique<QUndoStack>()) {
    // A clean stack marks the document saved. Leaving clean marks it unsaved only if it is not
    // already, so the mark is not set twice.
    connect(stack_.get(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (clean)
            document_.markSaved();
        else if (!document_.hasUnsavedChanges())
            document_.markUnsaved();
    });
}

DocumentUndo::~DocumentUndo() {
    // Emptying the stack on the way out must not reach a document being torn down.
    stack_->disconnect(this);
}

void DocumentUndo::addCharge(const ChargeRecord &record) {
    stack_->push(new AddCharge(document_, record));
}

void DocumentUndo::changeCurrentCharge(const ChargeRecord &record) {
    // With no current row, no step is pushed.
    if (const auto row = document_.charges().currentRow())
        stack_->push(new ChangeCharge(document_, *row, record));
}

void DocumentUndo::deleteCurrentCharge() {
    if (const auto row = document_.charges().currentRow())
        stack_->push(new DeleteCharge(document_, *row));
}

void DocumentUndo::deleteAllCharges() {
    // An empty table pushes nothing, so undo never shows a step that changed nothing.
    if (document_.charges().isEmpty())
        return;
    stack_->push(new DeleteAllCharges(document_));
}

void DocumentUndo::changeDistrict(const DistrictConfirmation &confirmation) {
    // A change that marks nothing unsaved is applied at once and leaves the stack untouched.
    if (!confirmation.marksUnsaved) {
        apply(document_, confirmation);
        return;
    }
    // The whole header is copied and only the district fields are replaced. Undo then restores the
    // earlier header exactly.
    CollectionHeader after = document_.header();
    after.codeCaption = codeCaptionOf(confirmation.kind);
    after.nameCaption = nameCaptionOf(confirmation.kind);
    after.code = confirmation.code;
    after.name = confirmation.name;
    stack_->push(new ChangeHeader(QStringLiteral("Change District"), document_, std::move(after)));
}

void DocumentUndo::changeTaxYear(const TaxYearConfirmation &confirmation) {
    // The same year pushes no step.
    if (!confirmation.changed)
        return;
    CollectionHeader after = document_.header();
    after.taxYear = confirmation.taxYear;
    stack_->push(new ChangeHeader(QStringLiteral("Change Tax Year"), document_, std::move(after)));
}

void DocumentUndo::importCharges(ChargeTable rows) {
    if (rows.isEmpty())
        return;
    stack_->push(new ImportCharges(document_, std::move(rows)));
}

void DocumentUndo::clear() {
    stack_->clear();
}

void DocumentUndo::clearUnsaved() {
    stack_->clear();
    // After resetClean no index of the stack is clean, so no undo can hide the unsaved-changes
    // note. It emits cleanChanged(false) if the stack was clean, which marks the document unsaved.
    stack_->resetClean();
}

void DocumentUndo::documentChanged(const DocumentChange &change) {
    // Saved by a save, a load or a new start: that state is where undo returns to the note hidden.
    if (change.kind == ChangeKind::Unsaved && !document_.hasUnsavedChanges() && !stack_->isClean())
        stack_->setClean();
}

} // namespace drovan::ui
