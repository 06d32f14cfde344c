/*
 * Declares the charge-submission dialog, which keeps the services it is given and a reference to a
 * collection document.
 */
#pragma once

#include "Services.h"

#include <QDialog>

namespace drovan {
class CollectionDocument;
}

namespace drovan::ui {

class TSubmitPayments final : public QDialog {
    Q_OBJECT
public:
    TSubmitPayments(Services services, CollectionDocument &document, QWidget *parent = nullptr);

private:
    Services services_;
    // This is a reference, so the dialog must not outlive the document it was given.
    CollectionDocument &document_;
};

} // namespace drovan::ui
