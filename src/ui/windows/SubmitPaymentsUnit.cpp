#include "windows/SubmitPaymentsUnit.h"

#include "chargefile/ChargeFileWriter.h"
#include "document/CollectionDocument.h"
#include "drovan/BuildConfig.h"
#include "platform/ChargeFileIO.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/TextCodec.h"
#include "submission/Listing.h"
#include "submission/MSEmail.h"
#include "submission/StartCheck.h"
#include "submission/SubmissionMessage.h"
#include "ui_SubmitPaymentsUnit.h"
#include "widgets/Colours.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPlainTextDocumentLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QThread>

#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace drovan::ui {
namespace {

const QString kReadBackFailed = QStringLiteral("ERROR in using the saved file.");
const QString kEmailSent = QStringLiteral(
    "The program has sent an email. Please verify in your sent box that the email was delivered!");
const QString kEmailFailed = QStringLiteral("The program FAILED to send an email. Error code = (");

constexpr QSize kWindowSize{860, 650};

QString mailbox() {
    return QString::fromUtf8(build::kSubmissionMailbox);
}

void setLabelFont(QWidget *widget, bool bold, int pixelSize = 0) {
    QFont font = widget->font();
    font.setBold(bold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    widget->setFont(font);
}

} // namespace

TSubmitPayments::TSubmitPayments(Services services, CollectionDocument &document,
                                 MailTransport &mail, ExitProgram exitProgram, QWidget *parent)
    : QDialog(parent), services_(services), document_(document), mail_(mail),
      exitProgram_(std::move(exitProgram)), form_(std::make_unique<Ui::TSubmitPayments>()),
      listing_(std::make_unique<ListingCollector>()) {
    form_->setupUi(this);
    if (!exitProgram_)
        exitProgram_ = [] {
            QCoreApplication::exit(0);
        };
    Ui::TSubmitPayments &f = *form_;

    colours::setBackground(this, colours::cream);
    colours::setBackground(f.GroupBox_Status, colours::moneyGreen);
    colours::setBackground(f.GroupBox_Start, colours::yellow);
    colours::setBackground(f.GroupBox_Save, colours::skyBlue);

    // The mailbox is one build setting; the page texts carry a place for it.
    f.Label5->setText(f.Label5->text().arg(mailbox()));
    f.Label9->setText(f.Label9->text().arg(mailbox()));

    for (QLabel *warning : {f.Label_Missing_RD_MUNI, f.Label_Missing_Tax_Year, f.Label_Missing_Debt,
                            f.Label_Start_Problems}) {
        colours::setTextColour(warning, colours::red);
        setLabelFont(warning, true, 16);
        warning->hide();
    }
    for (QLabel *saved : {f.Label_Save_SavedFileName_Label, f.Label_Save_SavedFileName}) {
        colours::setTextColour(saved, colours::blue);
        setLabelFont(saved, false, 16);
        saved->hide();
    }
    for (QLabel *instruction : {f.Label8, f.Label9, f.Label10})
        colours::setTextColour(instruction, colours::blue);
    colours::setTextColour(f.Label7, colours::blue);
    setLabelFont(f.Label7, true, 19);

    colours::setBackground(f.Memo, colours::skyBlue);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPixelSize(13);
    f.Memo->setFont(courier);
    f.ListBoxPayments->hide();
    // Room for each step label in bold, so the current step is never cut and the strip does not
    // shift when the step moves on.
    for (QLabel *step :
         {f.Label_Status_Start, f.Label_Status_Save, f.Label_Status_Manual, f.Label_Status_Done}) {
        QFont bold = step->font();
        bold.setBold(true);
        step->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(step->text()) + 2);
    }
    showPage(Page::Start);

    f.Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(64, 64));

    using W = TSubmitPayments;
    connect(f.Button_Start_Next, &QPushButton::clicked, this, &W::Button_Start_NextClick);
    connect(f.Button_Start_Close, &QPushButton::clicked, this, &W::Button_Start_CloseClick);
    connect(f.Button_Save_Save, &QPushButton::clicked, this, &W::Button_Save_SaveClick);
    connect(f.Button_Save_Next, &QPushButton::clicked, this, &W::Button_Save_NextClick);
    connect(f.Button_Save_Close, &QPushButton::clicked, this, &W::Button_Save_CloseClick);
    connect(f.Button_Manual_GoToEmail, &QPushButton::clicked, this,
            &W::Button_Manual_GoToEmailClick);
    connect(f.Button2, &QPushButton::clicked, this, &W::Button2Click);
    connect(f.Button3, &QPushButton::clicked, this, &W::Button3Click);
    connect(f.Button7, &QPushButton::clicked, this, &W::Button7Click);
}

TSubmitPayments::~TSubmitPayments() = default;

void TSubmitPayments::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSubmitPayments::showPage(Page page) {
    Ui::TSubmitPayments &f = *form_;
    const struct {
        Page page;
        QGroupBox *box;
        QLabel *step;
    } pages[] = {{Page::Start, f.GroupBox_Start, f.Label_Status_Start},
                 {Page::Save, f.GroupBox_Save, f.Label_Status_Save},
                 {Page::Manual, f.GroupBox_Manual, f.Label_Status_Manual},
                 {Page::Done, f.GroupBox_Done, f.Label_Status_Done}};
    // The new page shows before the old one hides, so that the focus of a control on the old
    // page moves on to the new page and not to a control nobody sees.
    for (const auto &p : pages) {
        if (p.page == page)
            p.box->show();
    }
    for (const auto &p : pages) {
        const bool current = p.page == page;
        if (!current)
            p.box->hide();
        colours::setTextColour(p.step, current ? colours::blue : QColor(Qt::black));
        setLabelFont(p.step, current);
    }
}

void TSubmitPayments::FormShow() {
    Ui::TSubmitPayments &f = *form_;
    showPage(Page::Start);
    f.Button_Start_Next->setEnabled(true);
    f.Button_Save_Save->setEnabled(true);
    f.Button_Save_Next->setEnabled(false);
    f.Label_Save_SavedFileName->clear();
    f.Label_Save_SavedFileName->hide();
    f.Label_Save_SavedFileName_Label->hide();

    // The outer size, frame included; the layout first learns which page it holds, so that
    // pages hidden just now do not hold the window's minimum up.
    layout()->activate();
    resize(kWindowSize - (frameGeometry().size() - geometry().size()));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());

    const CollectionHeader &header = document_.header();
    const StartCheck check =
        checkSubmissionStart(header.code, header.taxYear, document_.charges().rowCount());
    f.Label_Missing_RD_MUNI->setVisible(check.codeMissing);
    f.Label_Missing_Tax_Year->setVisible(check.yearMissing);
    f.Label_Missing_Debt->setVisible(check.noDebt);
    f.Button_Start_Next->setEnabled(check.canProceed());
    // Charges with red cells or duplicates are a warning only: the user may submit them.
    const std::size_t problems = document_.problems().count();
    f.Label_Start_Problems->setText(toQString(submissionProblemsWarning(problems)));
    f.Label_Start_Problems->setVisible(problems > 0);
}

void TSubmitPayments::Button_Start_NextClick() {
    showPage(Page::Save);
}

void TSubmitPayments::Button_Save_NextClick() {
    showPage(Page::Manual);
}

void TSubmitPayments::Button2Click() {
    showPage(Page::Done);
}

void TSubmitPayments::Button_Start_CloseClick() {
    reject();
}

void TSubmitPayments::Button_Save_CloseClick() {
    reject();
}

void TSubmitPayments::Button3Click() {
    reject();
}

void TSubmitPayments::Button7Click() {
    exitProgram_();
}

namespace {

// Lines of the memo per block of its document (see toQStringLines).
constexpr std::size_t kMemoLinesPerBlock = 100;

} // namespace

// Lays out the memo's document from the charge file's text on a second thread, while the save
// writes the same text to the file; the save then only has to check that the file read back is
// that text. The collection cannot change meanwhile: the wizard is modal and the save runs on the
// window's thread.
class MemoBuilder {
public:
    MemoBuilder() = default;
    MemoBuilder(const MemoBuilder &) = delete;
    MemoBuilder &operator=(const MemoBuilder &) = delete;
    ~MemoBuilder() { wait(); }

    void start(const CollectionHeader &header, const ChargeTable &charges) {
        QThread *const owner = QThread::currentThread();
        // Without a second thread the memo is made from the file read back, as before.
        try {
            thread_ =
                std::thread([this, header, &charges, owner] { build(header, charges, owner); });
        } catch (const std::system_error &) {
        }
    }
    void wait() {
        if (thread_.joinable())
            thread_.join();
    }
    // After wait(): the document of `bytes`, when the text it was made from is exactly those.
    std::unique_ptr<QTextDocument> documentOf(std::string_view bytes) {
        if (document_ && !text_.empty() && std::string_view(text_) == bytes)
            return std::move(document_);
        return nullptr;
    }

private:
    void build(const CollectionHeader &header, const ChargeTable &charges, QThread *owner) {
        try {
            text_ = chargeFileText(header, charges);
            auto document = std::make_unique<QTextDocument>();
            document->setPlainText(toQStringLines(text_, kMemoLinesPerBlock));
            document->moveToThread(owner);
            document_ = std::move(document);
        } catch (const std::bad_alloc &) {
            text_.clear();
            document_.reset();
        }
    }

    std::thread thread_;
    std::string text_;
    std::unique_ptr<QTextDocument> document_;
};

void TSubmitPayments::Button_Save_SaveClick() {
    Ui::TSubmitPayments &f = *form_;
    ListingCollector listing;
    MemoBuilder memo;
    // The main window's own save, so both write the same file and remember the same settings.
    // The memo's document is made meanwhile, from the moment the file is chosen.
    const SaveResult saved = saveCollection(this, services_, document_, [&](std::string_view line) {
        if (listing.lineCount() == 0)
            memo.start(document_.header(), document_.charges());
        listing(line);
    });
    memo.wait();
    if (saved.outcome == SaveOutcome::Cancelled)
        return;
    f.ListBoxPayments->clear();
    if (saved.outcome == SaveOutcome::Failed) {
        // A failed save is not a save: the lines written before the failure are a partial
        // collection, and the file at the path is the previous one (a save never destroys it).
        // Neither may reach the e-mail, so both go; Save stays open for another try.
        listing_->clear();
        f.Memo->clear();
        return;
    }
    *listing_ = std::move(listing);
    readBack(saved.path, memo);
    f.Button_Save_Save->setEnabled(false);
    f.Button_Save_Next->setEnabled(true);
    f.Label_Save_SavedFileName->setText(saved.path);
    f.Label_Save_SavedFileName->show();
    f.Label_Save_SavedFileName_Label->show();
}

void TSubmitPayments::readBack(const QString &path, MemoBuilder &memo) {
    Ui::TSubmitPayments &f = *form_;
    f.Memo->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        services_.prompts.message(this, kReadBackFailed);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        services_.prompts.message(this, kReadBackFailed);
        return;
    }
    // The whole file in one go: the document made beside the save when the file holds what it
    // was made from, as it does unless something changed the file since.
    const std::string_view read(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (std::unique_ptr<QTextDocument> made = memo.documentOf(read)) {
        made->setDefaultFont(f.Memo->font());
        made->setDocumentLayout(new QPlainTextDocumentLayout(made.get()));
        made->setParent(f.Memo);
        f.Memo->setDocument(made.release());
    } else {
        f.Memo->setPlainText(toQStringLines(read, kMemoLinesPerBlock));
    }
}

void TSubmitPayments::Button_Manual_GoToEmailClick() {
    // The send blocks this thread; the button stays off so it cannot be pressed twice meanwhile.
    form_->Button_Manual_GoToEmail->setEnabled(false);
    SendEmail();
    form_->Button_Manual_GoToEmail->setEnabled(true);
}

void TSubmitPayments::SendEmail() {
    const auto today = [this] {
        const Date d = services_.clock.today();
        return fromQString(QLocale().toString(QDate(d.year, d.month, d.day), QLocale::ShortFormat));
    };
    const std::unique_ptr<TMSEmail> email = TMSEmail::Create(mail_);
    email->Clear();
    email->Recipient.push_back(fromQString(mailbox()));
    email->Subject = submissionSubject(document_.header(), today());
    for (std::string &item : submissionBody(document_.header(), today(), *listing_))
        email->Body.push_back(std::move(item));
    (void)email->SendEMail(static_cast<std::uintptr_t>(winId()));
    if (email->EMResult == kMailSuccess)
        services_.prompts.message(this, kEmailSent);
    else
        services_.prompts.message(this, kEmailFailed + QString::number(email->EMResult) +
                                            QLatin1Char(')'));
}

} // namespace drovan::ui
