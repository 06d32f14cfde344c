#pragma once

#include "platform/Services.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QShowEvent;
class QTextDocument;

namespace Ui {
class TSubmitPayments;
}

namespace drovan {
class CollectionDocument;
class ListingCollector;
class MailTransport;
} // namespace drovan

namespace drovan::ui {

class MemoBuilder;

// The submission wizard: checks the collection, saves it once more while keeping a listing of
// the file's lines, shows the saved file for copying into an e-mail and can send the e-mail
// itself. Created once and reset at every showing; only forward, four pages.
class TSubmitPayments final : public QDialog {
    Q_OBJECT
public:
    // Ends the whole program at once. The default leaves every event loop without a close
    // request to any window, so the main window asks nothing about unsaved changes.
    using ExitProgram = std::function<void()>;

    TSubmitPayments(Services services, CollectionDocument &document, MailTransport &mail,
                    ExitProgram exitProgram = {}, QWidget *parent = nullptr);
    ~TSubmitPayments() override;

    // The listing of the last save: every line written, as one text. The hidden list box keeps
    // its name but holds nothing; a million items in it cost seconds.
    const ListingCollector &listing() const { return *listing_; }

protected:
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void Button_Start_NextClick();
    void Button_Start_CloseClick();
    void Button_Save_SaveClick();
    void Button_Save_NextClick();
    void Button_Save_CloseClick();
    void Button_Manual_GoToEmailClick();
    void Button2Click();
    void Button3Click();
    void Button7Click();

private:
    void FormShow();
    // Composes the submission e-mail from the header and the listing, sends it and tells the
    // user the outcome.
    void SendEmail();
    enum class Page { Start, Save, Manual, Done };
    void showPage(Page page);
    void readBack(const QString &path, MemoBuilder &memo);
    // The memo shows `document`, or nothing when it is null.
    void showMemo(std::unique_ptr<QTextDocument> document);

    Services services_;
    CollectionDocument &document_;
    MailTransport &mail_;
    ExitProgram exitProgram_;
    std::unique_ptr<Ui::TSubmitPayments> form_;
    std::unique_ptr<ListingCollector> listing_;
};

} // namespace drovan::ui
