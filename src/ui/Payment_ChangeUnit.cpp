/*
 * Builds the Change Charge dialog, keeping the services and document given and setting its name
 * and title.
 */
#include "Payment_ChangeUnit.h"

namespace drovan::ui {

TPayment_Change::TPayment_Change(Services services, CollectionDocument &document, QWidget *parent)
    : QDialog(parent), services_(services), document_(document) {
    setObjectName(QStringLiteral("Payment_Change"));
    setWindowTitle(QStringLiteral("Drovan: Change Charge"));
}

} // namespace drovan::ui
