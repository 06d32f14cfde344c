/*
 * Builds the Add a Charge dialog, keeping the services and document given and setting its name and
 * title.
 */
#include "Payment_AddUnit.h"

namespace drovan::ui {

TPayment_Add::TPayment_Add(Services services, CollectionDocument &document, QWidget *parent)
    : QDialog(parent), services_(services), document_(document) {
    setObjectName(QStringLiteral("Payment_Add"));
    setWindowTitle(QStringLiteral("Drovan: Add a Charge"));
}

} // namespace drovan::ui
