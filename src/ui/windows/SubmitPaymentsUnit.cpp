#include "windows/SubmitPaymentsUnit.h"

#include "chargefile/ChargeFileWriter.h"
#include "document/BulkMemory.h"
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

#include <QTextCursor>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

// The memo's document is made from this many of the file's bytes at a time.
constexpr std::size_t kMemoPieceBytes = std::size_t{1} << 20;

// The read back compares the file with what was written this much at a time.
constexpr std::size_t kReadBackChunk = std::size_t{1} << 20;

} // namespace

// Watches the save write the charge file: keeps every byte written and where each line ends,
// and once the file is complete lays out the memo's document from those bytes on a second
// thread, while the user reads that the charges are saved; the save itself is not slowed by it.
// The collection cannot change meanwhile: the wizard is modal and the save runs on the window's
// thread.
class MemoBuilder final : public ChargeFileWatcher {
public:
    MemoBuilder(std::size_t sizeBound, std::size_t lineCount) {
        try {
            text_.reserve(sizeBound);
            lineEnds_.reserve(lineCount);
        } catch (const std::bad_alloc &) {
        }
        // Fresh memory costs a page fault per page as the save fills it; a second thread takes
        // those first, while the save begins.
        try {
            prefault_ = std::thread([text = text_.data(), textBytes = text_.capacity(),
                                     ends = lineEnds_.data(), endsCount = lineEnds_.capacity()] {
                detail::prefault(text, textBytes);
                detail::prefault(ends, endsCount * sizeof(std::size_t));
            });
        } catch (const std::system_error &) {
        }
    }
    MemoBuilder(const MemoBuilder &) = delete;
    MemoBuilder &operator=(const MemoBuilder &) = delete;
    ~MemoBuilder() override { finish(); }

    void written(std::string_view bytes, const std::vector<std::size_t> &lineEnds) override {
        const std::size_t base = text_.size();
        text_.append(bytes);
        for (const std::size_t end : lineEnds)
            lineEnds_.push_back(base + end);
    }

    void complete() override {
        owner_ = QThread::currentThread();
        // Without a second thread the document is made from the file read back.
        try {
            thread_ = std::thread([this] { build(); });
        } catch (const std::system_error &) {
        }
    }

    // The document is complete, or will not be made, once this returns.
    void finish() {
        if (prefault_.joinable())
            prefault_.join();
        if (thread_.joinable())
            thread_.join();
    }

    // After finish(): every byte written, and the document of them.
    const std::string &text() const { return text_; }
    std::string takeText() { return std::move(text_); }
    std::vector<std::size_t> takeLineEnds() { return std::move(lineEnds_); }
    std::unique_ptr<QTextDocument> takeDocument() { return std::move(document_); }

private:
    void build() {
        try {
            auto document = std::make_unique<QTextDocument>();
            document->setUndoRedoEnabled(false);
            QTextCursor cursor(document.get());
            LinesToQString lines(kMemoLinesPerBlock);
            QString piece;
            // A piece at a time, so that the whole text is never held twice as UTF-16.
            for (std::size_t at = 0; at < text_.size(); at += kMemoPieceBytes) {
                piece.resize(0); // keeps its room
                lines.add(std::string_view(text_).substr(at, kMemoPieceBytes), piece);
                cursor.insertText(piece);
            }
            piece.resize(0);
            lines.finish(piece);
            cursor.insertText(piece);
            cursor = QTextCursor();
            document->setUndoRedoEnabled(true);
            document->moveToThread(owner_);
            document_ = std::move(document);
        } catch (const std::bad_alloc &) {
            document_.reset();
        }
    }

    std::string text_;
    std::vector<std::size_t> lineEnds_;
    std::thread prefault_;
    QThread *owner_ = nullptr;
    std::thread thread_;
    std::unique_ptr<QTextDocument> document_;
};

void TSubmitPayments::Button_Save_SaveClick() {
    Ui::TSubmitPayments &f = *form_;
    // The main window's own save, so both write the same file and remember the same settings;
    // the builder keeps what it writes for the listing and the memo.
    // The file's lines: the charges' and the header's and the trailer's ten.
    MemoBuilder memo(chargeFileSizeBound(document_.header(), document_.charges()),
                     document_.charges().rowCount() + 10);
    const SaveResult saved = saveCollection(this, services_, document_, &memo);
    memo.finish();
    if (saved.outcome == SaveOutcome::Cancelled)
        return;
    f.ListBoxPayments->clear();
    if (saved.outcome == SaveOutcome::Failed) {
        // A failed save is not a save: the lines written before the failure are a partial
        // collection, and the file at the path is the previous one (a save never destroys it).
        // Neither may reach the e-mail, so both go; Save stays open for another try.
        listing_->clear();
        showMemo(nullptr);
        return;
    }
    readBack(saved.path, memo);
    listing_->adopt(memo.takeText(), memo.takeLineEnds());
    f.Button_Save_Save->setEnabled(false);
    f.Button_Save_Next->setEnabled(true);
    f.Label_Save_SavedFileName->setText(saved.path);
    f.Label_Save_SavedFileName->show();
    f.Label_Save_SavedFileName_Label->show();
}

namespace {

// True when the file holds exactly `bytes`, read a chunk at a time; nothing when it cannot be
// read.
std::optional<bool> fileHolds(QFile &file, std::string_view bytes) {
    if (file.size() != static_cast<qint64>(bytes.size()))
        return false;
    const auto chunk = std::make_unique<char[]>(kReadBackChunk);
    std::size_t offset = 0;
    for (;;) {
        const qint64 count = file.read(chunk.get(), static_cast<qint64>(kReadBackChunk));
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return offset == bytes.size();
        const auto size = static_cast<std::size_t>(count);
        if (bytes.size() - offset < size ||
            std::memcmp(chunk.get(), bytes.data() + offset, size) != 0)
            return false;
        offset += size;
    }
}

} // namespace

void TSubmitPayments::readBack(const QString &path, MemoBuilder &memo) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        showMemo(nullptr);
        services_.prompts.message(this, kReadBackFailed);
        return;
    }
    // The memo shows the file as it is on disk: the document made beside the save when the file
    // holds what was written, as it does unless something changed it since.
    const std::optional<bool> same = fileHolds(file, memo.text());
    if (!same) {
        showMemo(nullptr);
        services_.prompts.message(this, kReadBackFailed);
        return;
    }
    if (*same) {
        if (std::unique_ptr<QTextDocument> made = memo.takeDocument()) {
            showMemo(std::move(made));
            return;
        }
    }
    QByteArray bytes;
    if (file.seek(0))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showMemo(nullptr);
        services_.prompts.message(this, kReadBackFailed);
        return;
    }
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(
        toQStringLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       kMemoLinesPerBlock));
    showMemo(std::move(document));
}

void TSubmitPayments::showMemo(std::unique_ptr<QTextDocument> document) {
    Ui::TSubmitPayments &f = *form_;
    QTextDocument *const old = f.Memo->document();
    // The memo lets go of a document of its own making by itself, not of one made here.
    QTextDocument *const ours = old->parent() == f.Memo ? old : nullptr;
    if (!document) {
        f.Memo->clear();
        return;
    }
    document->setDefaultFont(f.Memo->font());
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setParent(f.Memo);
    f.Memo->setDocument(document.release());
    delete ours;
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
