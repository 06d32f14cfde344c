/*
 * Runs the main window. It shows a welcome panel until a collection is started, loaded, dropped or
 * recovered, then the status panel with the charge grid or one of two summary grids. Every change
 * the window's CollectionDocument reports goes through onDocumentChanged, first to the table
 * model, the undo stack and the recovery keeper, then to the labels and commands it affects. User
 * edits go through DocumentUndo, dialogs open through the WindowOpener, and loading, saving,
 * prompts and settings go through the Services. The document's current row is what the grid
 * selects. The grid writes its row changes back to the document unless syncingSelection_ marks a
 * move the window made itself.
 */
#include "windows/RegionalUtilityPayments.h"

#include "chargefile/ChargeFileReader.h"
#include "document/ChargeViews.h"
#include "entry/DistrictMemory.h"
#include "entry/NewCollection.h"
#include "entry/RecentFiles.h"
#include "entry/SettingsStore.h"
#include "import/ChargeExport.h"
#include "models/ChargeGridDelegate.h"
#include "models/ChargeTableModel.h"
#include "models/SummaryModels.h"
#include "platform/ChargeFileIO.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"
#include "platform/RecoveryKeeper.h"
#include "platform/SpreadsheetFiles.h"
#include "platform/TextCodec.h"
#include "reference/CodeNameCheck.h"
#include "report/ChargeReport.h"
#include "ui_RegionalUtilityPayments.h"
#include "undo/DocumentUndo.h"
#include "widgets/Colours.h"
#include "widgets/ElidedLabel.h"
#include "widgets/RadioTabStop.h"
#include "windows/WindowOpener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

namespace drovan::ui {
namespace {

const QString kCloseQuestion =
    QStringLiteral("You have unsaved changes that will be lost\n\nDo you wish to continue?");
const QString kDeleteQuestion =
    QStringLiteral("You are about to delete\n\nDo you wish to continue?");
const QString kSettingsFailed = QStringLiteral("ERROR in Saving the settings.");
const QString kDeleteAllQuestion =
    QStringLiteral("You are about to delete ALL charges\n\nDo you wish to continue?");
const QString kPdfFailed =
    QStringLiteral("ERROR in writing the PDF file. Any earlier file of that name is unchanged.");

// The one local file a drag carries; none for several files, a web address or plain text.
std::optional<QString> droppedFile(const QMimeData *mime) {
    // Exactly one URL, and it must be a local file. Two dropped files, for example, give nothing,
    // and the drag is refused.
    if (mime == nullptr || !mime->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    return urls.first().toLocalFile();
}

} // namespace

TRegionalDistrictPayments::TRegionalDistrictPayments(Services services, WindowOpener &opener,
                                                     QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TRegionalDistrictPayments>()),
      services_(services), opener_(opener) {
    ui_->setupUi(this);
    tabStopFollowsCheck(
        {ui_->RadioButton_Payments, ui_->RadioButton_Button, ui_->RadioButton_Note});
    setColours();

    // The undo stack and the recovery keeper are created before the listener is set below, because
    // every change the listener receives is forwarded to both.
    edits_ = std::make_unique<DocumentUndo>(document_);
    recovery_ = std::make_unique<RecoveryKeeper>(document_);
    model_ = new ChargeTableModel(document_, this);
    model_->setLocale(locale());
    typeSummaryModel_ = new TypeSummaryModel(this);
    typeSummaryModel_->setLocale(locale());
    noteSummaryModel_ = new NoteSummaryModel(this);
    noteSummaryModel_->setLocale(locale());
    setUpGrid();
    // The range 0..1000 lets showLoadProgress show the part read in thousandths.
    ProgressBar_Load = new QProgressBar(this);
    ProgressBar_Load->setObjectName(QStringLiteral("ProgressBar_Load"));
    ProgressBar_Load->setRange(0, 1000);
    ProgressBar_Load->hide();
    statusBar()->addPermanentWidget(ProgressBar_Load, 1);
    // The status bar stays hidden until a load reports progress, and readingDone hides it again.
    statusBar()->hide();
    const std::initializer_list<QWidget *> hiddenAtStart = {ui_->GroupBox_Status,
                                                            ui_->GroupBox_Payments,
                                                            ui_->cxGrid_Payments,
                                                            ui_->cxGrid_Summary_Button,
                                                            ui_->cxGrid_Summary_Note,
                                                            ui_->Label_Status_PaymentFile2,
                                                            ui_->Label_TotalPaymentAmount_Number,
                                                            ui_->Label_Unsaved_Changes,
                                                            ui_->Panel_Find};
    // These stay hidden until CloseWelcomGroup shows the status panel and a grid view; the find
    // panel stays hidden until Find.
    for (QWidget *hidden : hiddenAtStart)
        hidden->hide();
    connectHandlers();
    setUpUndo();
    setUpRecentFiles();
    // A charge file can be dropped on the welcome panel (see eventFilter).
    ui_->GroupBox_Welcome->setAcceptDrops(true);
    ui_->GroupBox_Welcome->installEventFilter(this);

    // No change has been reported yet, so each refresh here brings its widgets to the document's
    // starting state.
    document_.setListener([this](const DocumentChange &change) { onDocumentChanged(change); });
    refreshHeader();
    refreshFileState();
    refreshTotal();
    refreshUnsaved();
    refreshCharges();
    refreshProblems();

    // Recalling the district from the settings changes the header, which reaches the labels
    // through the listener set above.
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
}

void TRegionalDistrictPayments::setUpGrid() {
    // The row height is the grid font's height plus 6 pixels.
    const int rowHeight = ui_->cxGrid_Payments->fontMetrics().height() + 6;
    const auto setUp = [rowHeight](QTableView *grid, QAbstractItemModel *model,
                                   std::initializer_list<int> widths) {
        grid->setModel(model);
        // Fixed row heights keep a million rows cheap: no per-row measuring.
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
        int column = 0;
        // Widths go to the columns in order from column 0; any column past the list keeps the
        // default width.
        for (int width : widths)
            grid->setColumnWidth(column++, width);
        colours::setBackground(grid, colours::white);
    };
    setUp(ui_->cxGrid_Payments, model_, {50, 110, 220, 120, 220, 160, 110});
    // The summaries' Amount columns take the rest of the width.
    setUp(ui_->cxGrid_Summary_Button, typeSummaryModel_, {110});
    setUp(ui_->cxGrid_Summary_Note, noteSummaryModel_, {110, 340});
    // The red-cell rule paints through the grid's delegate.
    ui_->cxGrid_Payments->setItemDelegate(new ChargeGridDelegate(ui_->cxGrid_Payments));
    // A click on a column's header sorts the view by it, a second click the other way. The grid
    // opens in entry order.
    ui_->cxGrid_Payments->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui_->cxGrid_Payments->setSortingEnabled(true);
}

TRegionalDistrictPayments::~TRegionalDistrictPayments() {
    // Removed first, so nothing the document reports while members are torn down reaches
    // onDocumentChanged.
    document_.setListener(nullptr);
}

void TRegionalDistrictPayments::connectHandlers() {
    using W = TRegionalDistrictPayments;
    struct Move {
        QToolButton *button;
        int delta;
        bool absolute;
    };
    // First (delta 0) and Last (delta -1) are absolute moves. In the page moves, moveCurrentRow
    // takes any size beyond 1 as one page, so ±1000000 moves a page at a time.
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
    connect(ui_->MenuAdd, &QAction::triggered, this, &W::MenuAddClick);
    connect(ui_->Button_Payments_Change, &QPushButton::clicked, this,
            &W::Button_Payments_ChangeClick);
    connect(ui_->cxGrid_Payments, &QTableView::doubleClicked, this,
            &W::cxGrid_PaymentsDBTableView1DblClick);
    connect(ui_->Button_Payments_Delete, &QPushButton::clicked, this,
            &W::Button_Payments_DeleteClick);
    connect(ui_->MenuDeleteAll, &QAction::triggered, this, &W::MenuDeleteAllClick);
    connect(ui_->MenuNew, &QAction::triggered, this, &W::MenuNewClick);
    connect(ui_->MenuImport, &QAction::triggered, this, &W::MenuImportClick);
    connect(ui_->MenuExport, &QAction::triggered, this, &W::MenuExportClick);
    connect(ui_->MenuExit, &QAction::triggered, this, &W::MenuExitClick);
    connect(ui_->MenuHelp, &QAction::triggered, this, &W::MenuHelpClick);
    connect(ui_->MenuAbout, &QAction::triggered, this, &W::MenuAboutClick);
    connect(ui_->MenuPrint, &QAction::triggered, this, &W::MenuPrintClick);
    connect(ui_->MenuExportPdf, &QAction::triggered, this, &W::MenuExportPdfClick);
    const std::pair<QRadioButton *, void (W::*)()> viewButtons[] = {
        {ui_->RadioButton_Payments, &W::RadioButton_PaymentsClick},
        {ui_->RadioButton_Button, &W::RadioButton_ButtonClick},
        {ui_->RadioButton_Note, &W::RadioButton_NoteClick},
    };
    for (const auto &[button, handler] : viewButtons)
        connect(button, &QRadioButton::toggled, this, [this, handler = handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    connect(ui_->Menu_ViewPayment, &QAction::triggered, this, &W::Menu_ViewPaymentClick);
    connect(ui_->Menu_ViewExplanationType, &QAction::triggered, this,
            &W::Menu_ViewExplanationTypeClick);
    connect(ui_->Menu_ViewExplanationNote, &QAction::triggered, this,
            &W::Menu_ViewExplanationNoteClick);
    connect(ui_->cxGrid_Payments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A row the user makes current is written back to the document as an entry row.
                // The find status is refreshed for every change, including the window's own.
                if (!syncingSelection_ && current.isValid())
                    document_.setCurrentRow(model_->entryRow(current.row()));
                refreshFindStatus();
            });

    connect(ui_->MenuFind, &QAction::triggered, this, &W::MenuFindClick);
    connect(ui_->Edit_Find, &QLineEdit::textChanged, this, &W::Edit_FindChange);
    connect(ui_->Edit_Find, &QLineEdit::returnPressed, this, &W::Button_Find_NextClick);
    connect(ui_->Button_Find_Next, &QPushButton::clicked, this, &W::Button_Find_NextClick);
    connect(ui_->Button_Find_Previous, &QPushButton::clicked, this, &W::Button_Find_PreviousClick);
    const auto shortcut = [this](QKeySequence keys, QWidget *scope, void (W::*handler)()) {
        auto *s = new QShortcut(keys, scope);
        // Shortcuts on the window work anywhere in it; the Escape shortcut on the find panel works
        // only while the focus is inside the panel.
        if (scope != this)
            s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::Key_F3), this, &W::Button_Find_NextClick);
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this, &W::Button_Find_PreviousClick);
    shortcut(QKeySequence(Qt::Key_Escape), ui_->Panel_Find, &W::CloseFind);
    connect(ui_->MenuNextProblem, &QAction::triggered, this, &W::MenuNextProblemClick);
    connect(ui_->MenuPreviousProblem, &QAction::triggered, this, &W::MenuPreviousProblemClick);

    // The matches follow the charges and their order.
    const auto chargesMoved = [this] {
        // The finder's matches are view rows of the old contents and order, so they are dropped
        // whenever rows come, go, change or move.
        finder_.invalidate();
        refreshFindStatus();
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, chargesMoved);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, chargesMoved);
    connect(model_, &QAbstractItemModel::rowsMoved, this, chargesMoved);
    connect(model_, &QAbstractItemModel::dataChanged, this, chargesMoved);
    connect(model_, &QAbstractItemModel::modelReset, this, [this, chargesMoved] {
        // A new table shows in entry order.
        QHeaderView *header = ui_->cxGrid_Payments->horizontalHeader();
        // The header's signals are blocked so that clearing the indicator starts no sort of its
        // own.
        const QSignalBlocker blocker(header);
        header->setSortIndicator(-1, Qt::AscendingOrder);
        chargesMoved();
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this, chargesMoved] {
        chargesMoved();
        // After a sort the user's charge is still current; it stays in sight.
        selectCurrentRow();
    });
}

void TRegionalDistrictPayments::setUpUndo() {
    QUndoStack &stack = edits_->stack();
    // Sets the action's state and text together, for example "Undo" alone when the stack gives no
    // text, or "Undo " plus the command's text.
    const auto follow = [](QAction *action, const QString &verb, bool can, const QString &text) {
        action->setEnabled(can);
        action->setText(text.isEmpty() ? verb : verb + QLatin1Char(' ') + text);
    };
    // The stack reports the can-undo state and the text separately; each handler rereads both, so
    // the action never shows one without the other.
    connect(&stack, &QUndoStack::canUndoChanged, this, [this, &stack, follow](bool) {
        follow(ui_->MenuUndo, QStringLiteral("Undo"), stack.canUndo(), stack.undoText());
    });
    connect(&stack, &QUndoStack::undoTextChanged, this, [this, &stack, follow](const QString &) {
        follow(ui_->MenuUndo, QStringLiteral("Undo"), stack.canUndo(), stack.undoText());
    });
    connect(&stack, &QUndoStack::canRedoChanged, this, [this, &stack, follow](bool) {
        follow(ui_->MenuRedo, QStringLiteral("Redo"), stack.canRedo(), stack.redoText());
    });
    connect(&stack, &QUndoStack::redoTextChanged, this, [this, &stack, follow](const QString &) {
        follow(ui_->MenuRedo, QStringLiteral("Redo"), stack.canRedo(), stack.redoText());
    });
    // The stack starts empty, so both actions start disabled with their plain verbs.
    follow(ui_->MenuUndo, QStringLiteral("Undo"), false, {});
    follow(ui_->MenuRedo, QStringLiteral("Redo"), false, {});
    // The same keys on every platform.
    ui_->MenuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ui_->MenuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(ui_->MenuUndo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(ui_->MenuRedo, &QAction::triggered, &stack, &QUndoStack::redo);
}

// ---- Document to widgets ----

void TRegionalDistrictPayments::onDocumentChanged(const DocumentChange &change) {
    // The grid's own moves of its current row while rows come and go are not the user's.
    syncingSelection_ = true;
    // The model comes first, because it moves the grid's rows; syncingSelection_ keeps those moves
    // from being written back as user choices.
    model_->documentChanged(change);
    syncingSelection_ = false;
    edits_->documentChanged(change);
    recovery_->documentChanged(change);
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
    // These kinds change the row count, so the commands that need rows are rechecked and the
    // selection moves to the current row.
    case ChangeKind::ChargesReset:
    case ChangeKind::ChargeInserted:
    case ChangeKind::ChargeRemoved:
        refreshCharges();
        refreshProblems();
        break;
    case ChangeKind::ChargeChanged:
        // A changed charge leaves the row count as it was, so the commands are not refreshed; only
        // the problem count may differ.
        refreshProblems();
        // An undone or redone change shows the row it touched.
        selectCurrentRow();
        break;
    // The about-to kinds matter only to the model, the undo stack and the recovery keeper above;
    // no label changes before the change itself.
    case ChangeKind::ChargesAboutToReset:
    case ChangeKind::ChargeAboutToBeInserted:
    case ChangeKind::ChargeAboutToBeRemoved:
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
    ui_->Label_Status_PaymentFile2->setText(QString::fromStdString(document_.workingFileText()));
}

void TRegionalDistrictPayments::refreshTotal() {
    // The total is shown formatted for the locale, and its plain digits go into a second label.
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

void TRegionalDistrictPayments::refreshCharges() {
    refreshCommands();
    selectCurrentRow();
}

void TRegionalDistrictPayments::refreshCommands() {
    // A file is opened from the welcome state only, where no work can be lost.
    ui_->Menu_Recent->menuAction()->setEnabled(!documentOpen_);
    // The document state's commands; Change and Delete only while there are rows to act on.
    for (QAction *action :
         {ui_->MenuAdd, ui_->Menu_ViewPayment, ui_->Menu_ViewExplanationType,
          ui_->Menu_ViewExplanationNote, ui_->MenuSaveAs, ui_->MenuFind, ui_->MenuNextProblem,
          ui_->MenuPreviousProblem, ui_->MenuPrint, ui_->MenuExportPdf, ui_->MenuImport})
        action->setEnabled(documentOpen_);
    // hasRows is checked apart from documentOpen_, so an open document with no charges still
    // offers Add but not Change, Delete or Export.
    const bool hasRows = !document_.charges().isEmpty();
    for (QAction *action : {ui_->MenuChange, ui_->MenuDelete, ui_->MenuDeleteAll, ui_->MenuExport})
        action->setEnabled(hasRows);
    ui_->Button_Payments_Change->setEnabled(hasRows);
    ui_->Button_Payments_Delete->setEnabled(hasRows);
}

void TRegionalDistrictPayments::setUpRecentFiles() {
    // The items are made once and reused; refreshRecentFiles points each at a file or leaves it
    // out of the menu.
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
        auto *item = new QAction(this);
        connect(item, &QAction::triggered, this,
                [this, item] { MenuRecentClick(item->data().toString()); });
        recentItems_.append(item);
    }
    recentSeparator_ = new QAction(this);
    recentSeparator_->setSeparator(true);
    connect(ui_->MenuRecentClear, &QAction::triggered, this,
            &TRegionalDistrictPayments::MenuRecentClearClick);
    // The list changes in other windows too (the wizard saves): it is read again on the way in.
    connect(ui_->Menu_File, &QMenu::aboutToShow, this,
            &TRegionalDistrictPayments::refreshRecentFiles);
    refreshRecentFiles();
}

void TRegionalDistrictPayments::refreshRecentFiles() {
    const QStringList files = recentChargeFiles(services_.settings);
    QMenu *menu = ui_->Menu_Recent;
    // The items belong to the window, so clearing the menu only takes them out of it.
    menu->clear();
    // Worked example: with two recent files, items 0 and 1 become MenuRecent1 and MenuRecent2 and
    // are added; every later item loses its name and path and stays out. With no files, the menu
    // holds only the Clear item, disabled.
    for (qsizetype i = 0; i < recentItems_.size(); ++i) {
        QAction *item = recentItems_[i];
        if (i >= files.size()) {
            // Unused: no name, so that only the items the menu shows can be found.
            item->setObjectName(QString());
            item->setData(QString());
            continue;
        }
        const QFileInfo file(files[i]);
        item->setObjectName(QStringLiteral("MenuRecent%1").arg(i + 1));
        item->setData(files[i]);
        // A '&' in the name is shown, not taken as a shortcut key.
        item->setText(file.fileName().replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The tool tip and status tip show the folder in the platform's own separators, since the
        // menu text shows only the file name.
        const QString folder = QDir::toNativeSeparators(file.absolutePath());
        item->setToolTip(folder);
        item->setStatusTip(folder);
        menu->addAction(item);
    }
    if (!files.isEmpty())
        menu->addAction(recentSeparator_);
    menu->addAction(ui_->MenuRecentClear);
    ui_->MenuRecentClear->setEnabled(!files.isEmpty());
}

void TRegionalDistrictPayments::refreshProblems() {
    const std::size_t count = document_.problems().count();
    QLabel *label = ui_->Label_Problems;
    label->setText(toQString(problemsText(count)));
    // A count above zero shows in bold red, and zero in plain navy.
    colours::setTextColour(label, count > 0 ? colours::red : colours::navy);
    QFont font = label->font();
    font.setBold(count > 0);
    label->setFont(font);
}

std::optional<std::size_t> TRegionalDistrictPayments::currentViewRow() const {
    const auto current = document_.charges().currentRow();
    if (!current)
        return std::nullopt;
    // The document keeps entry rows, while the grid may be sorted; the model maps one to the
    // other.
    return static_cast<std::size_t>(model_->viewRow(*current));
}

void TRegionalDistrictPayments::makeViewRowCurrent(std::size_t viewRow) {
    // The view row is mapped back to an entry row for the document, then the grid is brought to
    // it.
    document_.setCurrentRow(model_->entryRow(static_cast<int>(viewRow)));
    selectCurrentRow();
}

void TRegionalDistrictPayments::selectCurrentRow() {
    const auto current = currentViewRow();
    if (!current)
        return;
    // The flag keeps the currentRowChanged raised by setCurrentIndex from writing the row back
    // into the document.
    syncingSelection_ = true;
    const QModelIndex index = model_->index(static_cast<int>(*current), 0);
    ui_->cxGrid_Payments->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui_->cxGrid_Payments->scrollTo(index);
    syncingSelection_ = false;
}

void TRegionalDistrictPayments::moveCurrentRow(int delta, bool absolute) {
    const auto rows = static_cast<int>(document_.charges().rowCount());
    if (rows == 0)
        return;
    // With no current row, relative moves start from the first row.
    const auto current = static_cast<int>(currentViewRow().value_or(0));
    int target = 0;
    if (absolute) {
        target = delta < 0 ? rows - 1 : 0;
    } else {
        // A page is what the grid shows at once.
        const int page = std::max(
            1, ui_->cxGrid_Payments->viewport()->height() /
                   std::max(1, ui_->cxGrid_Payments->verticalHeader()->defaultSectionSize()));
        // Worked example: a 300-pixel viewport with 24-pixel rows gives a page of 12. From view
        // row 5, Next Page aims at 17, and the clamp holds it to rows - 1. Prior and Next move one
        // row.
        const int step = delta > 1 ? page : delta < -1 ? -page : delta;
        target = std::clamp(current + step, 0, rows - 1);
    }
    makeViewRowCurrent(static_cast<std::size_t>(target));
}

// ---- Handlers ----

void TRegionalDistrictPayments::FormCreate() {
    recallDistrict(services_.settings, document_);
}

void TRegionalDistrictPayments::FormShow() {
    // Runs once, on the first showing, from showEvent.
    setGeometry(100, 100, 900, 500);
    Set_CodeAndName_Hints();
}

bool TRegionalDistrictPayments::FormClose() {
    return mayLoseChanges();
}

bool TRegionalDistrictPayments::mayLoseChanges() {
    // With nothing unsaved there is no question; otherwise the answer to the warning decides.
    return !document_.hasUnsavedChanges() ||
           services_.prompts.question(this, QStringLiteral("Warning"), kCloseQuestion,
                                      PromptIcon::Warning);
}

void TRegionalDistrictPayments::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Later shows, such as a restore after minimizing, do not reset the geometry or the hints.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TRegionalDistrictPayments::closeEvent(QCloseEvent *event) {
    // A load repaints its progress bar by processing events; a close request arriving then would
    // destroy the window under the running load. It is dropped: the user may close once the load
    // has ended.
    if (loading_) {
        event->ignore();
        return;
    }
    if (FormClose()) {
        // The program ends with nothing the user wants kept: no copy is left to offer.
        recovery_->discard();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TRegionalDistrictPayments::takesDrops() const {
    // Not while a dialog is open on top (Start New's district dialog, a message): the load
    // would run under it.
    return !documentOpen_ && !loading_ && QApplication::activeModalWidget() == nullptr;
}

bool TRegionalDistrictPayments::eventFilter(QObject *watched, QEvent *event) {
    // Only the welcome panel's drag events are handled here; everything else goes on to the base
    // class.
    if (watched != ui_->GroupBox_Welcome)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (takesDrops() && droppedFile(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // The event is marked handled either way, so the panel does not act on it again.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const std::optional<QString> path = droppedFile(drop->mimeData());
        if (!takesDrops() || !path) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The load tells the user in modal boxes: not inside the drop, which keeps the program
        // the file came from waiting until it returns.
        QMetaObject::invokeMethod(
            this,
            [this, file = *path] {
                // Checked again when the queued call runs, since a document may have opened or a
                // load started in between.
                if (takesDrops())
                    (void)loadChargeFile(file);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

void TRegionalDistrictPayments::Button_Welcome_NewClick() {
    // A failure to save the settings is reported, and the new collection goes ahead anyway.
    if (!startNewCollection(services_.settings, document_))
        services_.prompts.message(this, kSettingsFailed);
    opener_.openDistrictDialog();
    // The collection is dated by the clock service, and the welcome panel closes only if
    // openNewCollection reports it opened.
    const bool opens = openNewCollection(document_, services_.clock.today());
    // The district chosen on the way is where the collection starts, not a step to undo.
    edits_->clear();
    if (opens)
        CloseWelcomGroup();
}

void TRegionalDistrictPayments::Button_Welcome_LoadClick() {
    (void)load(std::nullopt);
}

bool TRegionalDistrictPayments::loadChargeFile(const QString &path, ChargeFilePreload *preload) {
    // Over an open document a load would replace work that may be unsaved.
    if (documentOpen_ || loading_)
        return false;
    return load(path, preload);
}

bool TRegionalDistrictPayments::load(const std::optional<QString> &path,
                                     ChargeFilePreload *preload) {
    LoadOptions options;
    options.path = path;
    options.preload = preload;
    options.progressDelayMs = loadProgressDelayMs;
    options.progress = [this](std::uint64_t bytesRead, std::uint64_t size) {
        showLoadProgress(bytesRead, size);
    };
    options.readingDone = [this] {
        ProgressBar_Load->hide();
        statusBar()->hide();
    };
    LoadOutcome outcome = LoadOutcome::Cancelled;
    {
        // loading_ is true only for the load itself and is restored when the block ends, however
        // loadCollection returns.
        const QScopedValueRollback<bool> loading(loading_, true);
        outcome = loadCollection(this, services_, document_, options);
    }
    // After a load of any outcome the undo stack starts empty, and the recent list is read again.
    edits_->clear();
    refreshRecentFiles();
    if (outcome == LoadOutcome::Loaded)
        CloseWelcomGroup();
    return outcome == LoadOutcome::Loaded;
}

void TRegionalDistrictPayments::showLoadProgress(std::uint64_t bytesRead, std::uint64_t size) {
    // A size of 0 shows no bar and avoids dividing by zero.
    if (size == 0)
        return;
    statusBar()->show();
    ProgressBar_Load->show();
    // Worked example: 250 of 1000 bytes gives 250 * 1000 / 1000 = 250, a quarter of the bar.
    // bytesRead is capped at size, so the bar never passes 1000.
    ProgressBar_Load->setValue(
        static_cast<int>(std::min<std::uint64_t>(bytesRead, size) * 1000 / size));
    // The load runs on this thread: let the bar paint, but take no user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TRegionalDistrictPayments::Button_SaveClick() {
    (void)saveCollection(this, services_, document_);
    refreshRecentFiles();
}

void TRegionalDistrictPayments::MenuSaveAsClick() {
    Button_SaveClick();
}

void TRegionalDistrictPayments::Button_Status_RegionalDistrictClick() {
    opener_.openDistrictDialog();
    // The district dialog may have changed the code or name, so their hints are checked again.
    Set_CodeAndName_Hints();
}

void TRegionalDistrictPayments::Button_Tax_YearClick() {
    opener_.openTaxYearDialog();
}

void TRegionalDistrictPayments::Button_SubmitClick() {
    opener_.openSubmitWizard();
    // The wizard's save puts its file first in the recent list.
    refreshRecentFiles();
}

void TRegionalDistrictPayments::Button_Payments_AddClick() {
    opener_.openAddDialog();
}

void TRegionalDistrictPayments::MenuAddClick() {
    Button_Payments_AddClick();
}

void TRegionalDistrictPayments::Button_Payments_ChangeClick() {
    // Nothing to change in an empty table: the dialog would have no charge to show, and
    // changing the current row of an empty table would append a row without jurisdiction.
    if (document_.charges().isEmpty())
        return;
    opener_.openChangeDialog();
}

void TRegionalDistrictPayments::cxGrid_PaymentsDBTableView1DblClick() {
    // The grid's click has already made the row under the pointer current.
    Button_Payments_ChangeClick();
}

bool TRegionalDistrictPayments::confirmDeletion(const QString &question) {
    return services_.prompts.question(this, QStringLiteral("Confirmation"), question,
                                      PromptIcon::Question);
}

void TRegionalDistrictPayments::Button_Payments_DeleteClick() {
    // Nothing happens without a current row; otherwise the user confirms, and the delete goes
    // through the undo stack.
    const auto current = document_.charges().currentRow();
    if (!current)
        return;
    if (!confirmDeletion(kDeleteQuestion))
        return;
    edits_->deleteCurrentCharge();
}

void TRegionalDistrictPayments::MenuDeleteAllClick() {
    if (!confirmDeletion(kDeleteAllQuestion))
        return;
    // The whole table is removed through the undo stack after one confirmation.
    edits_->deleteAllCharges();
}

void TRegionalDistrictPayments::MenuNewClick() {
    // Unsaved work is not discarded without the close check's question.
    if (!mayLoseChanges())
        return;
    // The charges go, and the empty table counts as saved. The undo stack is emptied so that no
    // undo brings charges back in the welcome state.
    document_.clearCharges();
    document_.markSaved();
    edits_->clear();
    // documentOpen_ is cleared before refreshCommands, so the document commands switch off and
    // Recent switches on.
    documentOpen_ = false;
    ui_->Panel_Find->hide();
    for (QWidget *grid :
         {ui_->cxGrid_Payments, ui_->cxGrid_Summary_Button, ui_->cxGrid_Summary_Note})
        grid->hide();
    ui_->GroupBox_Payments->hide();
    ui_->GroupBox_Status->hide();
    ui_->GroupBox_Welcome->show();
    refreshCommands();
    setGeometry(100, 100, 1000, 700);
}

void TRegionalDistrictPayments::MenuRecentClick(const QString &path) {
    if (documentOpen_ || loading_)
        return;
    // A file that is gone is reported by the load like any unreadable file, and then forgotten.
    if (!loadChargeFile(path) && !QFileInfo::exists(path) &&
        !forgetRecentChargeFile(services_.settings, path))
        services_.prompts.message(this, kSettingsFailed);
    refreshRecentFiles();
}

void TRegionalDistrictPayments::MenuRecentClearClick() {
    if (!clearRecentFiles(services_.settings))
        services_.prompts.message(this, kSettingsFailed);
    refreshRecentFiles();
}

void TRegionalDistrictPayments::MenuImportClick() {
    opener_.openImportCharges();
}

void TRegionalDistrictPayments::MenuExportClick() {
    FileDialogOptions options;
    options.title = QStringLiteral("Export to Spreadsheet");
    options.directory = QDir::currentPath();
    options.filters = {QStringLiteral("CSV file (*.csv)")};
    options.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = services_.prompts.saveFileName(this, options);
    if (!path)
        return;
    // The CSV text is built from the charges in full and written in one step; on failure a message
    // is shown.
    if (!saveFileAtomically(*path, exportChargesCsv(document_.charges())))
        services_.prompts.message(this, kSpreadsheetSaveFailed);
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

void TRegionalDistrictPayments::MenuPrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    // The page size follows the window's locale.
    printer.setPageSize(reportPageSizeFor(locale()));
    printer.setDocName(kReportTitle);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Drovan: Print Preview"));
    // The preview asks again whenever the page setup changes; the report is read afresh.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        (void)printReport(ReportContent(document_, locale(), services_.clock.today()), *target);
    });
    // Modal: the printer and the preview live only for this call.
    preview.exec();
}

void TRegionalDistrictPayments::MenuExportPdfClick() {
    FileDialogOptions options;
    options.title = QStringLiteral("Export PDF");
    options.filters = {QStringLiteral("PDF file (*.pdf)")};
    options.defaultSuffix = QStringLiteral("pdf");
    // The current directory is the fallback when the collection has no working file.
    options.directory = QDir::currentPath();
    // Proposed beside the charge file, with its name.
    if (document_.workingFile()) {
        const QFileInfo file(pathText(*document_.workingFile()));
        options.directory = file.absolutePath();
        options.fileName =
            file.absoluteDir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
    }
    const std::optional<QString> path = services_.prompts.saveFileName(this, options);
    if (!path)
        return;
    // The report is built for the locale and today's date only after a path is chosen.
    const ReportContent content(document_, locale(), services_.clock.today());
    if (!exportReportPdf(*path, content, locale()))
        services_.prompts.message(this, kPdfFailed);
}

void TRegionalDistrictPayments::CloseWelcomGroup() {
    ui_->GroupBox_Welcome->hide();
    ui_->GroupBox_Status->show();
    // documentOpen_ is set before refreshCommands, so the document commands switch on.
    documentOpen_ = true;
    // The document always opens on the Amounts view.
    showGridView(GridView::Payments);
    refreshCommands();
    selectCurrentRow();
    // The code and name hints are checked for the header that has just opened.
    Set_CodeAndName_Hints();
}

// ---- Grid views ----

void TRegionalDistrictPayments::showGridView(GridView view) {
    // A summary is a snapshot of the charges, taken each time its view is chosen.
    if (view == GridView::ExplanationTypes) {
        // The locale is set again before the rows, so the amounts follow any locale change.
        typeSummaryModel_->setLocale(locale());
        typeSummaryModel_->setRows(typeSummary(document_.charges()));
    } else if (view == GridView::ExplanationNotes) {
        noteSummaryModel_->setLocale(locale());
        noteSummaryModel_->setRows(noteSummary(document_.charges()));
    }
    // Exactly one of the three grids is visible after each switch.
    const bool payments = view == GridView::Payments;
    ui_->GroupBox_Payments->setVisible(payments);
    ui_->cxGrid_Payments->setVisible(payments);
    ui_->cxGrid_Summary_Button->setVisible(view == GridView::ExplanationTypes);
    ui_->cxGrid_Summary_Note->setVisible(view == GridView::ExplanationNotes);
    // Find works on the main grid's rows only.
    if (!payments)
        ui_->Panel_Find->hide();

    QRadioButton *button = payments                             ? ui_->RadioButton_Payments
                           : view == GridView::ExplanationTypes ? ui_->RadioButton_Button
                                                                : ui_->RadioButton_Note;
    // The view has switched already: checking its button must not switch it again.
    const QSignalBlocker blocker(button);
    button->setChecked(true);
}

void TRegionalDistrictPayments::View_Payments() {
    showGridView(GridView::Payments);
}

void TRegionalDistrictPayments::View_Explanation_Types() {
    showGridView(GridView::ExplanationTypes);
}

void TRegionalDistrictPayments::View_Explanation_Notes() {
    showGridView(GridView::ExplanationNotes);
}

void TRegionalDistrictPayments::RadioButton_PaymentsClick() {
    View_Payments();
}

void TRegionalDistrictPayments::RadioButton_ButtonClick() {
    View_Explanation_Types();
}

void TRegionalDistrictPayments::RadioButton_NoteClick() {
    View_Explanation_Notes();
}

void TRegionalDistrictPayments::Menu_ViewPaymentClick() {
    View_Payments();
}

void TRegionalDistrictPayments::Menu_ViewExplanationTypeClick() {
    View_Explanation_Types();
}

void TRegionalDistrictPayments::Menu_ViewExplanationNoteClick() {
    View_Explanation_Notes();
}

// ---- Find and problems ----

void TRegionalDistrictPayments::showAmountsView() {
    // Matches and problems are rows of the main grid: a summary makes way for it.
    if (!ui_->RadioButton_Payments->isChecked())
        Menu_ViewPaymentClick();
}

void TRegionalDistrictPayments::MenuFindClick() {
    // Also guards the F3 path through findStep: in the welcome state MenuFind is disabled, so the
    // panel stays hidden and findStep returns.
    if (!ui_->MenuFind->isEnabled())
        return;
    showAmountsView();
    ui_->Panel_Find->show();
    ui_->Edit_Find->setFocus(Qt::ShortcutFocusReason);
    ui_->Edit_Find->selectAll();
    refreshFindStatus();
}

void TRegionalDistrictPayments::Edit_FindChange() {
    // firstFrom searches from the current view row in the grid's order, so a sorted grid is
    // searched in the order shown.
    finder_.setText(fromQString(ui_->Edit_Find->text()));
    // Typing keeps the current row while it still matches, else goes on to the next match.
    if (const auto match =
            finder_.firstFrom(document_.charges(), model_->order(), currentViewRow()))
        makeViewRowCurrent(*match);
    refreshFindStatus();
}

void TRegionalDistrictPayments::Button_Find_NextClick() {
    findStep(StepDirection::Next);
}

void TRegionalDistrictPayments::Button_Find_PreviousClick() {
    findStep(StepDirection::Previous);
}

void TRegionalDistrictPayments::findStep(StepDirection direction) {
    if (ui_->Panel_Find->isHidden()) {
        // F3 with the bar closed opens it and goes on with the last text.
        MenuFindClick();
        if (ui_->Panel_Find->isHidden())
            return;
    }
    // The text is read again, so a step works even when the text was set without a change signal.
    finder_.setText(fromQString(ui_->Edit_Find->text()));
    if (const auto match =
            finder_.step(document_.charges(), model_->order(), currentViewRow(), direction))
        makeViewRowCurrent(*match);
    refreshFindStatus();
}

void TRegionalDistrictPayments::CloseFind() {
    ui_->Panel_Find->hide();
    // The focus goes back to the grid, so the keyboard lands on the rows once the panel closes.
    ui_->cxGrid_Payments->setFocus(Qt::OtherFocusReason);
}

void TRegionalDistrictPayments::refreshFindStatus() {
    // A hidden panel shows no status, so nothing is computed for it.
    if (ui_->Panel_Find->isHidden())
        return;
    ui_->Label_Find_Status->setText(
        toQString(finder_.status(document_.charges(), model_->order(), currentViewRow())));
}

void TRegionalDistrictPayments::MenuNextProblemClick() {
    problemStep(StepDirection::Next);
}

void TRegionalDistrictPayments::MenuPreviousProblemClick() {
    problemStep(StepDirection::Previous);
}

void TRegionalDistrictPayments::problemStep(StepDirection direction) {
    showAmountsView();
    // The step runs over the problem list in the grid's current order from the current view row;
    // with no further problem the row stays put.
    if (const auto problem =
            nextProblem(document_.problems(), model_->order(), currentViewRow(), direction))
        makeViewRowCurrent(*problem);
}

void TRegionalDistrictPayments::Set_CodeAndName_Hints() {
    const CodeNameVerdict verdict = checkCodeAndName(document_.header());
    // Each label is paired with its look in the verdict, so all four take their colour and hint
    // from one check of the header.
    const std::pair<QLabel *, const LabelLook *> looks[] = {
        {ui_->Label_Code_Text, &verdict.codeText},
        {ui_->Label_Code, &verdict.code},
        {ui_->Label_Name_Text, &verdict.nameText},
        {ui_->Label_Name, &verdict.name},
    };
    for (const auto &[label, look] : looks) {
        colours::setBackground(label, colours::of(look->state));
        // A hint that is not to show is no tool tip at all.
        label->setToolTip(look->showHint ? toQString(look->hint) : QString());
    }
}

} // namespace drovan::ui
