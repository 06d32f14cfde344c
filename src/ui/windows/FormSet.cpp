/*
 * Builds the program's windows with the main window first, since the others take its document and
 * undo stack, and opens each as a modal dialog on request. The main window receives this set as
 * its opener during construction, before the other windows exist. The submission wizard's
 * finishing callback discards the main window's recovery copy and then ends the event loop with
 * code 0.
 */
#include "windows/FormSet.h"

#include "windows/AboutUnit.h"
#include "windows/HelpUnit.h"
#include "windows/ImportChargesUnit.h"
#include "windows/Payment_AddUnit.h"
#include "windows/Payment_ChangeUnit.h"
#include "windows/RegionalDistrictMaintenanceUnit1.h"
#include "windows/RegionalUtilityPayments.h"
#include "windows/SubmitPaymentsUnit.h"
#include "windows/Tax_Year.h"

#include "platform/RecoveryKeeper.h"

#include <QCoreApplication>

namespace drovan::ui {

FormSet::FormSet(Services services, MailTransport &mail) {
    // The main window gets *this while the other members are still null, so opening a window from
    // inside its constructor would dereference a null pointer.
    regionalDistrictPayments_ = std::make_unique<TRegionalDistrictPayments>(services, *this);
    // The main window owns the one document; the others work on it.
    CollectionDocument &document = regionalDistrictPayments_->document();
    // Their changes go through its undo stack.
    DocumentUndo &edits = regionalDistrictPayments_->edits();
    regionalDistrictMaintenance_ = std::make_unique<TRegionalDistrictMaintenance>(document, edits);
    payment_Add_ = std::make_unique<TPayment_Add>(services, document, edits);
    form_Tax_Year_ = std::make_unique<TForm_Tax_Year>(document, edits, services.clock);
    payment_Change_ = std::make_unique<TPayment_Change>(document, edits);
    help_ = std::make_unique<THelp>();
    aboutBox_ = std::make_unique<TAboutBox>();
    // "Exit Program (Done)" ends the program at once; nothing is left for a recovery copy.
    submitPayments_ = std::make_unique<TSubmitPayments>(services, document, mail, [this] {
        regionalDistrictPayments_->recovery().discard();
        QCoreApplication::exit(0);
    });
    importCharges_ = std::make_unique<TImportCharges>(services, document, edits);
}

// Members go in reverse declaration order, so the main window and the document it owns are
// destroyed last.
FormSet::~FormSet() = default;

QList<QWidget *> FormSet::windows() const {
    // The import window is left out of this list.
    return {regionalDistrictPayments_.get(),
            regionalDistrictMaintenance_.get(),
            payment_Add_.get(),
            form_Tax_Year_.get(),
            payment_Change_.get(),
            help_.get(),
            aboutBox_.get(),
            submitPayments_.get()};
}

} // namespace drovan::ui

namespace drovan::ui {

void FormSet::openDistrictDialog() {
    // exec blocks until the dialog closes; every call reuses the same window object made in the
    // constructor.
    regionalDistrictMaintenance_->exec();
}

void FormSet::openTaxYearDialog() {
    form_Tax_Year_->exec();
}

void FormSet::openAddDialog() {
    payment_Add_->exec();
}

void FormSet::openChangeDialog() {
    payment_Change_->exec();
}

void FormSet::openSubmitWizard() {
    submitPayments_->exec();
}

void FormSet::openHelp() {
    help_->exec();
}

void FormSet::openAbout() {
    aboutBox_->exec();
}

void FormSet::openImportCharges() {
    importCharges_->exec();
}

} // namespace drovan::ui
