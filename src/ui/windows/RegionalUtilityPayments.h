#pragma once

#include "document/ChargeFind.h"
#include "document/CollectionDocument.h"
#include "platform/Services.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace Ui {
class TRegionalDistrictPayments;
}

namespace drovan::ui {

class ChargeFilePreload;
class ChargeTableModel;
class DocumentUndo;
class NoteSummaryModel;
class RecoveryKeeper;
class TypeSummaryModel;
class WindowOpener;

// The main window: owns the collection document and shows it in a welcome state and a document
// state. Its handlers follow the program's workflow; the rules themselves live in the core.
class TRegionalDistrictPayments final : public QMainWindow {
    Q_OBJECT
public:
    // `opener` opens the other windows; the main window is built before them.
    TRegionalDistrictPayments(Services services, WindowOpener &opener, QWidget *parent = nullptr);
    ~TRegionalDistrictPayments() override;

    CollectionDocument &document() { return document_; }
    const CollectionDocument &document() const { return document_; }
    // Every change the user makes to the document goes through it.
    DocumentUndo &edits() { return *edits_; }
    // The recovery copy of unsaved changes; idle until started at start-up.
    RecoveryKeeper &recovery() { return *recovery_; }
    ChargeTableModel &chargeModel() { return *model_; }
    TypeSummaryModel &typeSummaryModel() { return *typeSummaryModel_; }
    NoteSummaryModel &noteSummaryModel() { return *noteSummaryModel_; }

    // Opens the document panels (after Start New with a district, and after a load).
    void CloseWelcomGroup();
    // Colours and hints of the code and name labels; see the core's check.
    void Set_CodeAndName_Hints();

    // Loads the charge file at `path` as "Load Saved File" does once its file is chosen: the same
    // resets, messages and result. For a file named from outside the window's own dialog (the
    // command line, a drop). Only in the welcome state, where nothing can be lost; elsewhere it
    // does nothing. True when the document opened with the file. `preload`, when given, may
    // hold the file read already.
    bool loadChargeFile(const QString &path, ChargeFilePreload *preload = nullptr);

private Q_SLOTS:
    // The handlers, run by the controls' signals and the window's own events.
    void FormCreate();
    void FormShow();
    // True when the window may close.
    bool FormClose();

    void Button_Welcome_NewClick();
    void Button_Welcome_LoadClick();
    void Button_SaveClick();
    void MenuSaveAsClick();
    void Button_Status_RegionalDistrictClick();
    void Button_Tax_YearClick();
    void Button_SubmitClick();
    void Button_Payments_AddClick();
    void MenuAddClick();
    void Button_Payments_ChangeClick();
    void cxGrid_PaymentsDBTableView1DblClick();
    void Button_Payments_DeleteClick();
    void MenuDeleteAllClick();
    void MenuNewClick();
    // File > "Open Recent": a file of the list loads as with "Load Saved File"; a file that is
    // gone leaves the list.
    void MenuRecentClick(const QString &path);
    void MenuRecentClearClick();
    void MenuImportClick();
    void MenuExportClick();
    void MenuExitClick();
    void MenuHelpClick();
    void MenuAboutClick();
    // The report of the charges: in the print preview, or written to a PDF file.
    void MenuPrintClick();
    void MenuExportPdfClick();

    // The find bar under the charges panel. Typing goes to the first match from the current
    // row; Next and Previous (Enter, F3, Shift+F3) step through the matches in the order the grid
    // shows them, wrapping; Escape closes the bar.
    void MenuFindClick();
    void Edit_FindChange();
    void Button_Find_NextClick();
    void Button_Find_PreviousClick();
    void CloseFind();
    // The next or previous charge that needs attention, in the grid's order, wrapping.
    void MenuNextProblemClick();
    void MenuPreviousProblemClick();

    // The grid views. A summary is a snapshot of the charges taken each time its view is chosen.
    void View_Payments();
    void View_Explanation_Types();
    void View_Explanation_Notes();
    // A radio button runs its view when it becomes selected; a View item runs its view and then
    // selects the radio button.
    void RadioButton_PaymentsClick();
    void RadioButton_ButtonClick();
    void RadioButton_NoteClick();
    void Menu_ViewPaymentClick();
    void Menu_ViewExplanationTypeClick();
    void Menu_ViewExplanationNoteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A charge file dropped on the welcome panel.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColours();
    void setUpGrid();
    void connectHandlers();
    void setUpUndo();

    void onDocumentChanged(const DocumentChange &change);
    void refreshHeader();
    void refreshFileState();
    void refreshTotal();
    void refreshUnsaved();
    void refreshCharges();
    void refreshProblems();
    void refreshFindStatus();
    void findStep(StepDirection direction);
    void problemStep(StepDirection direction);
    // The grid's current row in view order, none while the table is empty.
    std::optional<std::size_t> currentViewRow() const;
    void makeViewRowCurrent(std::size_t viewRow);
    void showAmountsView();
    // The enabling rules of both states, from the state and the row count.
    void refreshCommands();
    // The "Open Recent" items, from the list in the settings store.
    void setUpRecentFiles();
    void refreshRecentFiles();
    enum class GridView { Payments, ExplanationTypes, ExplanationNotes };
    // The one place where the grid views switch; the radio buttons follow.
    void showGridView(GridView view);
    void selectCurrentRow();
    void moveCurrentRow(int delta, bool absolute);
    // A file may be dropped on the welcome panel: nothing open, nothing loading, no dialog.
    bool takesDrops() const;
    // The load behind "Load Saved File" and loadChargeFile: asks for the file unless given one.
    bool load(const std::optional<QString> &path, ChargeFilePreload *preload = nullptr);
    void showLoadProgress(std::uint64_t bytesRead, std::uint64_t size);
    bool confirmDeletion(const QString &question);
    // Asks before unsaved changes are lost; true when nothing is unsaved or the user says Yes.
    bool mayLoseChanges();

public:
    // A load shows its progress once it has taken this long; tests set it to zero.
    int loadProgressDelayMs = 500;

private:
    // The controls, laid out in RegionalUtilityPayments.ui.
    std::unique_ptr<Ui::TRegionalDistrictPayments> ui_;
    Services services_;
    WindowOpener &opener_;
    CollectionDocument document_;
    std::unique_ptr<DocumentUndo> edits_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    ChargeTableModel *model_ = nullptr;
    TypeSummaryModel *typeSummaryModel_ = nullptr;
    NoteSummaryModel *noteSummaryModel_ = nullptr;
    bool shownOnce_ = false;
    // The document state: the status and charges panels are open.
    bool documentOpen_ = false;
    // True while a file loads; close requests are ignored meanwhile.
    bool loading_ = false;
    bool syncingSelection_ = false;
    ChargeFinder finder_;

    QProgressBar *ProgressBar_Load = nullptr;
    // The "Open Recent" items, made once; those in use are named MenuRecent1 and on.
    QList<QAction *> recentItems_;
    QAction *recentSeparator_ = nullptr;
};

} // namespace drovan::ui
