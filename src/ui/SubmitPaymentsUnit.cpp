/*
 * Builds the charge-submission dialog from the given services and a reference to the document; the
 * constructor only names the window and sets its title.
 */
#include "SubmitPaymentsUnit.h"

namespace drovan::ui {

TSubmitPayments::TSubmitPayments(Services services, CollectionDocument &document, QWidget *parent)
    : QDialog(parent), services_(services), document_(document) {
    setObjectName(QStringLiteral("SubmitPayments"));
    setWindowTitle(QStringLiteral("Drovan: Submit Charges"));
}

} // namespace drovan::ui
