/*
 * Main window of a charge collection. A welcome panel starts a new collection or loads a file;
 * after that a status panel shows the district, tax year and total, beside a grid of charges. The
 * window owns a CollectionDocument, and each change it reports comes to onDocumentChanged. That
 * method first passes the change to the ChargeTableModel, so the grid's rows stay in step, and
 * then refreshes the matching labels and commands. Dialogs for the district, tax year, charges and
 * submission open through the WindowOpener, while files, settings, prompts and the clock come
 * through Services.
 */
#include "RegionalUtilityPayments.h"

#include "ChargeFileIO.h"
#include "ChargeTableModel.h"
#include "Colours.h"
#include "ElidedLabel.h"
#include "Platform.h"
#include "Prompts.h"
#include "TextCodec.h"
#include "WindowOpener.h"
#include "chargefile/ChargeFileReader.h"
#include "entry/SettingsStore.h"
#include "reference/CodeNameCheck.h"
#include "ui_RegionalUtilityPayments.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace drovan::ui {
namespace {

// Texts shown through the prompts service by the close, delete and save handlers.
const QString kCloseQuestion =
    QStringLiteral("You have unsaved changes that will be lost\n\nDo you wish to continue?");
const QString kDeleteQuestion =
    QStringLiteral("You are about to delete\n\nDo you wish to continue?");
const QString kSaveCancelled = QStringLiteral("Save CANCELLED! Work is NOT saved!");
const QString kSaved = QStringLiteral("Charges are Saved!");
const QString kSaveFailed = QStringLiteral("ERROR in Saving the file.");
const QString kDeleteAllQuestion =
    QStringLiteral("You are about to delete ALL charges\n\nDo you wish to continue?");

} // namespace

TRegionalDistrictPayments::TRegionalDistrictPayments(Services services, WindowOpener &opener,
                                                     QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TRegionalDistrictPayments>()),
      services_(services), opener_(opener) {
    ui_->setupUi(this);
    setColours();

    // The model must exist before setUpGrid hands it to the grid view.
    model_ = new ChargeTableModel(document_, this);
    model_->setLocale(locale());
    setUpGrid();
    ProgressBar_Load = new QProgressBar(this);
    ProgressBar_Load->setObjectName(QStringLiteral("ProgressBar_Load"));
    // The bar counts in thousandths of the file's size.
    ProgressBar_Load->setRange(0, 1000);
    ProgressBar_Load->hide();
    statusBar()->addPermanentWidget(ProgressBar_Load, 1);
    // The status bar appears only while a slow load shows its progress.
    statusBar()->hide();
    const std::initializer_list<QWidget *> hiddenAtStart = {ui_->GroupBox_Status,
                                                            ui_->GroupBox_Payments,
                                                            ui_->cxGrid_Payments,
                                                            ui_->Label_Status_PaymentFile2,
                                                            ui_->Label_TotalPaymentAmount_Number,
                                                            ui_->Label_Unsaved_Changes};
    for (QWidget *hidden : hiddenAtStart)
        hidden->hide();
    connectHandlers();

    // Each part is then refreshed once, so the widgets match the document before any notice
    // arrives.
    document_.setListener([this](const DocumentChange &change) { onDocumentChanged(change); });
    refreshHeader();
    refreshFileState();
    refreshTotal();
    refreshUnsaved();
    refreshCharges();

    // Runs last, so the district read from settings reaches the labels through the listener set
    // above.
    FormCreate();
}

void TRegionalDistrictPayments::setColours() {
    colours::setBackground(this, colours::moneyGreen);
    colours::setBackground(ui_->GroupBox_Welcome, colours::cream);
    colours::setTextColour(ui_->Label_Welcome, colours::navy);
    colours::setBackground(ui_->GroupBox_Status, colours::skyBlue);
    for (QLabel *label :
         {ui_->Label_Code, ui_->Label_Name, ui_->Label_Tax_Year, ui_->Label_TotalPaymentAmount})
        colours::setTextColour(label, colours::navy);
    for (QLabel *label :
         {ui_->Label_Code_Text, ui_->Label_Code, ui_->Label_Name_Text, ui_->Label_Name})
        colours::setBackground(label, colours::skyBlue);
    colours::setTextColour(ui_->Label_Unsaved_Changes, colours::yellow);
    colours::setBackground(ui_->cxGrid_Payments, colours::white);
}

void TRegionalDistrictPayments::setUpGrid() {
    QTableView *grid = ui_->cxGrid_Payments;
    grid->setModel(model_);
    // Fixed row heights keep a million rows cheap: no per-row measuring.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Widths in pixels, in column order; the array needs one entry per model column.
    const int widths[] = {50, 110, 220, 120, 220, 160, 110};
    for (int column = 0; column < ChargeTableModel::ColumnCount; ++column)
        grid->setColumnWidth(column, widths[column]);
}

TRegionalDistrictPayments::~TRegionalDistrictPayments() {
    // The listener captures this, so it is cleared before the window's members are torn down.
    document_.setListener(nullptr);
}

void TRegionalDistrictPayments::connectHandlers() {
    using W = TRegionalDistrictPayments;
    // absolute moves go to the first row (delta 0) or the last (negative delta). Relative moves of
    // plus or minus 1 step one row, and the larger deltas mean one page.
    struct Move {
        QToolButton *button;
        int delta;
        bool absolute;
    };
    const Move moves[] = {
        {ui_->NavigatorFirst, 0, true},           {ui_->NavigatorPriorPage, -1000000, false},
        {ui_->NavigatorPrior, -1, false},         {ui_->NavigatorNext, 1, false},
        {ui_->NavigatorNextPage, 1000000, false}, {ui_->NavigatorLast, -1, true},
    };
    for (const Move &move : moves)
        connect(move.button, &QToolButton::clicked, this,
                [this, delta = move.delta, absolute = move.absolute] {
                    moveCurrentRow(delta, absolute);
                });
    connect(ui_->Button_Welcome_New, &QPushButton::clicked, this, &W::Button_Welcome_NewClick);
    connect(ui_->Button_Welcome_Load, &QPushButton::clicked, this, &W::Button_Welcome_LoadClick);
    connect(ui_->Button_Save, &QPushButton::clicked, this, &W::Button_SaveClick);
    connect(ui_->MenuSaveAs, &QAction::triggered, this, &W::MenuSaveAsClick);
    connect(ui_->Button_Status_RegionalDistrict, &QPushButton::clicked, this,
            &W::Button_Status_RegionalDistrictClick);
    connect(ui_->Button_Tax_Year, &QPushButton::clicked, this, &W::Button_Tax_YearClick);
    connect(ui_->Button_Submit, &QPushButton::clicked, this, &W::Button_SubmitClick);
    connect(ui_->Button_Payments_Add, &QPushButton::clicked, this, &W::Button_Payments_AddClick);
    connect(ui_->MenuAdd, &QAction::triggered, this, &W::Button_Payments_AddClick);
    connect(ui_->Button_Payments_Change, &QPushButton::clicked, this,
            &W::Button_Payments_ChangeClick);
    connect(ui_->cxGrid_Payments, &QTableView::doubleClicked, this,
            &W::Button_Payments_ChangeClick);
    connect(ui_->Button_Payments_Delete, &QPushButton::clicked, this,
            &W::Button_Payments_DeleteClick);
    connect(ui_->MenuDeleteAll, &QAction::triggered, this, &W::MenuDeleteAllClick);
    connect(ui_->MenuNew, &QAction::triggered, this, &W::MenuNewClick);
    connect(ui_->MenuExit, &QAction::triggered, this, &W::MenuExitClick);
    connect(ui_->MenuHelp, &QAction::triggered, this, &W::MenuHelpClick);
    connect(ui_->MenuAbout, &QAction::triggered, this, &W::MenuAboutClick);
    connect(ui_->cxGrid_Payments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!syncingSelection_ && current.isValid())
                    document_.setCurrentRow(static_cast<std::size_t>(current.row()));
            });
}

// ---- Document to widgets ----

void TRegionalDistrictPayments::onDocumentChanged(const DocumentChange &change) {
    // The grid's own moves of its current row while rows come and go are not the user's.
    syncingSelection_ = true;
    model_->documentChanged(change);
    syncingSelection_ = false;
    // Charge refreshes run only after the done notices, when the model's row count is already up
    // to date.
    switch (change.kind) {
    case ChangeKind::Header:
        refreshHeader();
        break;
    case ChangeKind::FileState:
        refreshFileState();
        break;
    case ChangeKind::Total:
        refreshTotal();
        break;
    case ChangeKind::Unsaved:
        refreshUnsaved();
        break;
    case ChangeKind::ChargesReset:
    case ChangeKind::ChargeInserted:
    case ChangeKind::ChargeRemoved:
        refreshCharges();
        break;
    case ChangeKind::ChargesAboutToReset:
    case ChangeKind::ChargeAboutToBeInserted:
    case ChangeKind::ChargeAboutToBeRemoved:
    case ChangeKind::ChargeChanged:
        break;
    }
}

void TRegionalDistrictPayments::refreshHeader() {
    const CollectionHeader &header = document_.header();
    ui_->Label_Code_Text->setText(toQString(header.codeCaption));
    ui_->Label_Name_Text->setText(toQString(header.nameCaption));
    // A file can hold values of any length: the labels get only what they can show.
    setElidedValue(ui_->Label_Code, header.code);
    setElidedValue(ui_->Label_Name, header.name);
    setElidedValue(ui_->Label_Tax_Year, header.taxYear);
}

void TRegionalDistrictPayments::refreshFileState() {
    ui_->Label_Status_PaymentFile->setText(QString::fromStdString(document_.statusText()));
    ui_->Label_Status_PaymentFile2->setText(QString::fromStdString(document_.workingFile()));
}

void TRegionalDistrictPayments::refreshTotal() {
    // The total is shown formatted for the locale, and as plain text in a label hidden from the
    // start.
    ui_->Label_TotalPaymentAmount->setText(displayAmount(document_.total(), locale()));
    ui_->Label_TotalPaymentAmount_Number->setText(
        QString::fromStdString(document_.total().toPlain()));
}

void TRegionalDistrictPayments::refreshUnsaved() {
    // The note and the Save button always change together.
    const bool unsaved = document_.hasUnsavedChanges();
    ui_->Label_Unsaved_Changes->setVisible(unsaved);
    ui_->Button_Save->setEnabled(unsaved);
}

// After the set of rows changes, the commands follow whether any rows exist and the selection
// follows the document's current row.
void TRegionalDistrictPayments::refreshCharges() {
    refreshChargeCommands();
    selectCurrentRow();
}

void TRegionalDistrictPayments::refreshChargeCommands() {
    const bool hasRows = !document_.charges().isEmpty();
    for (QAction *action : {ui_->MenuChange, ui_->MenuDelete, ui_->MenuDeleteAll})
        action->setEnabled(hasRows);
    ui_->Button_Payments_Change->setEnabled(hasRows);
    ui_->Button_Payments_Delete->setEnabled(hasRows);
}

void TRegionalDistrictPayments::selectCurrentRow() {
    const auto current = document_.charges().currentRow();
    // With no current row, the grid's selection is left as it is.
    if (!current)
        return;
    // Keeps the currentRowChanged handler from writing the same row back to the document.
    syncingSelection_ = true;
    const QModelIndex index = model_->index(static_cast<int>(*current), 0);
    ui_->cxGrid_Payments->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui_->cxGrid_Payments->scrollTo(index);
    syncingSelection_ = false;
}

void TRegionalDistrictPayments::moveCurrentRow(int delta, bool absolute) {
    // Worked example: with 50 rows, current row 10 and a 300-pixel viewport of 20-pixel rows, a
    // page is 15 rows. So Next Page goes to 25, Prior goes to 9, Prior Page from row 3 clamps to
    // 0, and Last goes to 49.
    const auto rows = static_cast<int>(document_.charges().rowCount());
    if (rows == 0)
        return;
    // No current row counts as row 0.
    const auto current = static_cast<int>(document_.charges().currentRow().value_or(0));
    int target = 0;
    if (absolute) {
        target = delta < 0 ? rows - 1 : 0;
    } else {
        // A page is what the grid shows at once.
        const int page = std::max(
            1, ui_->cxGrid_Payments->viewport()->height() /
                   std::max(1, ui_->cxGrid_Payments->verticalHeader()->defaultSectionSize()));
        const int step = delta > 1 ? page : delta < -1 ? -page : delta;
        target = std::clamp(current + step, 0, rows - 1);
    }
    document_.setCurrentRow(static_cast<std::size_t>(target));
    selectCurrentRow();
}

// ---- Handlers ----

void TRegionalDistrictPayments::FormCreate() {
    SettingsStore &settings = services_.settings;
    // With nothing stored, the settings give the no-district code and name and the regional
    // district caption.
    std::string code = settings.read(kSettingsSection, settings::Code, kNoDistrictCode);
    std::string name = settings.read(kSettingsSection, settings::Name, kNoDistrictName);
    std::string type =
        settings.read(kSettingsSection, settings::Type, kRegionalDistrictCodeCaption);
    document_.setDistrictFromCaption(std::move(type), std::move(code), std::move(name));
}

void TRegionalDistrictPayments::FormShow() {
    // The first show places and sizes the window.
    setGeometry(100, 100, 900, 500);
    Set_CodeAndName_Hints();
}

bool TRegionalDistrictPayments::FormClose() {
    // Returns false, which keeps the window open, when there are unsaved changes and the user
    // declines the warning.
    if (document_.hasUnsavedChanges() &&
        !services_.prompts.question(this, QStringLiteral("Warning"), kCloseQuestion,
                                    PromptIcon::Warning))
        return false;
    return true;
}

void TRegionalDistrictPayments::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show, not each time the window is shown again.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TRegionalDistrictPayments::closeEvent(QCloseEvent *event) {
    // A load lets the window paint its progress; the window must not close under it.
    if (loading_) {
        event->ignore();
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Clears the entry settings and the charges, then asks for a district. Only when a district was
// chosen does it leave the welcome panel and set the default tax year for today. markSaved comes
// last, so this setup counts as no unsaved change.
void TRegionalDistrictPayments::Button_Welcome_NewClick() {
    resetEntrySettings(services_.settings);
    document_.setNew();
    // The welcome state holds no charges; this also resets the total.
    document_.clearCharges();
    opener_.openDistrictDialog();
    if (document_.header().hasDistrict()) {
        CloseWelcomGroup();
        document_.setTaxYear(defaultTaxYear(services_.clock.today()));
    }
    document_.markSaved();
}

void TRegionalDistrictPayments::Button_Welcome_LoadClick() {
    // Charges and entry settings are cleared before the file dialog, so cancelling it still leaves
    // an empty table.
    document_.clearCharges();
    resetEntrySettings(services_.settings);

    FileDialogOptions options;
    options.directory = QDir::currentPath();
    options.filters = {QStringLiteral("Text file (*.txt)"),
                       QStringLiteral("Comma Delimited (*.csv)")};
    options.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> path = services_.prompts.openFileName(this, options);
    if (!path)
        return;

    const std::unique_ptr<ByteSource> opened = openChargeFile(*path);
    // A file that cannot be opened gets the same message as one that fails to read.
    if (!opened) {
        services_.prompts.message(this, toQString(kLoadFailedMessage));
        return;
    }
    ByteSource &source = *opened;
    ChargeFileReadOptions read;
    read.kind = document_.header().kind();
    read.today = services_.clock.today();
    QElapsedTimer elapsed;
    elapsed.start();
    // With no size known, the size is 0 and showLoadProgress never shows the bar.
    const std::uint64_t size = source.sizeHint().value_or(0);
    // The callback captures elapsed and size by reference; it is called only inside
    // readChargeFile, while both still exist. The bar appears only once the load has run for
    // loadProgressDelayMs, so quick loads never show it.
    read.progress = [&](std::uint64_t bytesRead) {
        if (elapsed.elapsed() >= loadProgressDelayMs)
            showLoadProgress(bytesRead, size);
    };
    // While set, closeEvent refuses to close, since processEvents in showLoadProgress runs during
    // the load.
    loading_ = true;
    ChargeFileLoad load = readChargeFile(source, read);
    loading_ = false;
    ProgressBar_Load->hide();
    statusBar()->hide();
    if (!load.ok) {
        // Nothing of a half-read file reaches the document.
        services_.prompts.message(this, toQString(kLoadFailedMessage));
        return;
    }

    // The header is set before the charges, and row 0 is made current before the replace, so the
    // refresh after the reset selects the first row.
    document_.setHeader(std::move(load.header));
    // The grid opens on the file's first rows.
    load.charges.setCurrentRow(0);
    document_.replaceCharges(std::move(load.charges));
    for (const std::string &message : load.messages)
        services_.prompts.message(this, toQString(message));
    // The working file is set last, and CloseWelcomGroup then shows the loaded grid.
    document_.setWorkingFile(path->toStdString());
    CloseWelcomGroup();
}

void TRegionalDistrictPayments::showLoadProgress(std::uint64_t bytesRead, std::uint64_t size) {
    // A zero size would divide by zero below, so no progress is shown.
    if (size == 0)
        return;
    statusBar()->show();
    ProgressBar_Load->show();
    // Worked example: 250 of 1000 bytes gives 250; a count past the size is clamped, so the bar
    // never passes 1000.
    ProgressBar_Load->setValue(
        static_cast<int>(std::min<std::uint64_t>(bytesRead, size) * 1000 / size));
    // The load runs on this thread: let the bar paint, but take no user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Asks for a path each time, preset to the working file unless the document is new. It writes the
// file, records the working file and stores the district's caption, code and name in settings. The
// saved message and markSaved come only when every step succeeded; a settings failure leaves the
// document marked unsaved, though the file was written.
void TRegionalDistrictPayments::Button_SaveClick() {
    FileDialogOptions options;
    options.title = QStringLiteral("Save your Charge File");
    options.directory = QDir::currentPath();
    options.filters = {QStringLiteral("Text file (*.txt)")};
    options.defaultSuffix = QStringLiteral("txt");
    if (!document_.isNew())
        options.fileName = QString::fromStdString(document_.workingFile());
    const std::optional<QString> path = services_.prompts.saveFileName(this, options);
    if (!path) {
        services_.prompts.message(this, kSaveCancelled);
        return;
    }
    // When this fails, the earlier file is left as it was and the document does not change.
    if (!saveChargeFile(*path, document_.header(), document_.charges())) {
        services_.prompts.message(this, kSaveFailed);
        return;
    }
    document_.setWorkingFile(path->toStdString());
    const CollectionHeader &header = document_.header();
    SettingsStore &settings = services_.settings;
    if (!settings.write(kSettingsSection, settings::Type, header.codeCaption) ||
        !settings.write(kSettingsSection, settings::Code, header.code) ||
        !settings.write(kSettingsSection, settings::Name, header.name)) {
        services_.prompts.message(this, kSaveFailed);
        return;
    }
    services_.prompts.message(this, kSaved);
    document_.markSaved();
}

void TRegionalDistrictPayments::MenuSaveAsClick() {
    // Save As behaves exactly like Save: both always ask for the path.
    Button_SaveClick();
}

void TRegionalDistrictPayments::Button_Status_RegionalDistrictClick() {
    opener_.openDistrictDialog();
    // The district may have changed, so the label colours and hints are worked out again.
    Set_CodeAndName_Hints();
}

void TRegionalDistrictPayments::Button_Tax_YearClick() {
    opener_.openTaxYearDialog();
}

void TRegionalDistrictPayments::Button_SubmitClick() {
    opener_.openSubmitWizard();
}

void TRegionalDistrictPayments::Button_Payments_AddClick() {
    opener_.openAddDialog();
}

void TRegionalDistrictPayments::Button_Payments_ChangeClick() {
    // Nothing to change in an empty table.
    if (document_.charges().isEmpty())
        return;
    opener_.openChangeDialog();
}

bool TRegionalDistrictPayments::confirmDeletion(const QString &question) {
    return services_.prompts.question(this, QStringLiteral("Confirmation"), question,
                                      PromptIcon::Question);
}

void TRegionalDistrictPayments::Button_Payments_DeleteClick() {
    // With no current row there is nothing to delete, and no question is asked.
    const auto current = document_.charges().currentRow();
    if (!current)
        return;
    if (!confirmDeletion(kDeleteQuestion))
        return;
    document_.deleteCurrentCharge();
    document_.markUnsaved();
}

void TRegionalDistrictPayments::MenuDeleteAllClick() {
    // The menu item is disabled while the table is empty, through refreshChargeCommands.
    if (!confirmDeletion(kDeleteAllQuestion))
        return;
    document_.clearCharges();
    document_.markUnsaved();
}

// Returns to the welcome panel: it empties the charges, marks the document saved, disables the
// charge menus and hides the status panel and grid.
void TRegionalDistrictPayments::MenuNewClick() {
    document_.clearCharges();
    document_.markSaved();
    for (QAction *action : {ui_->MenuAdd, ui_->Menu_ViewPayment, ui_->Menu_ViewExplanationType,
                            ui_->Menu_ViewExplanationNote, ui_->MenuSaveAs})
        action->setEnabled(false);
    ui_->cxGrid_Payments->hide();
    ui_->GroupBox_Payments->hide();
    ui_->GroupBox_Status->hide();
    ui_->GroupBox_Welcome->show();
    setGeometry(100, 100, 1000, 700);
}

void TRegionalDistrictPayments::MenuExitClick() {
    close();
}

void TRegionalDistrictPayments::MenuHelpClick() {
    opener_.openHelp();
}

void TRegionalDistrictPayments::MenuAboutClick() {
    opener_.openAbout();
}

// Undoes MenuNewClick's hiding, then refreshes the commands, selection and hints for the
// collection now shown.
void TRegionalDistrictPayments::CloseWelcomGroup() {
    ui_->GroupBox_Welcome->hide();
    ui_->GroupBox_Status->show();
    ui_->GroupBox_Payments->show();
    ui_->cxGrid_Payments->show();
    for (QAction *action : {ui_->MenuAdd, ui_->Menu_ViewPayment, ui_->Menu_ViewExplanationType,
                            ui_->Menu_ViewExplanationNote, ui_->MenuSaveAs})
        action->setEnabled(true);
    refreshCharges();
    Set_CodeAndName_Hints();
}

void TRegionalDistrictPayments::Set_CodeAndName_Hints() {
    // checkCodeAndName gives a colour, a hint and whether to show the hint, for the code and name
    // captions and for their values.
    const CodeNameVerdict verdict = checkCodeAndName(document_.header());
    const std::pair<QLabel *, const LabelLook *> looks[] = {
        {ui_->Label_Code_Text, &verdict.codeText},
        {ui_->Label_Code, &verdict.code},
        {ui_->Label_Name_Text, &verdict.nameText},
        {ui_->Label_Name, &verdict.name},
    };
    for (const auto &[label, look] : looks) {
        const Rgb rgb = rgbOf(look->colour);
        colours::setBackground(label, QColor(rgb.red, rgb.green, rgb.blue));
        // A hint that is not to show is no tool tip at all.
        label->setToolTip(look->showHint ? toQString(look->hint) : QString());
    }
}

} // namespace drovan::ui
