#pragma once

#include "platform/Services.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QShowEvent;

namespace drovan {
class CollectionDocument;
class ImportSheet;
struct ImportCheck;
} // namespace drovan

namespace Ui {
class TImportCharges;
}

namespace drovan::ui {

class DocumentUndo;
class ImportPreviewModel;
class XlsxWorkbook;

// The import window: reads a spreadsheet file, maps its columns to the charge's fields, checks
// every row with the Add dialog's rules, and on Import appends the accepted rows to the document
// as one step of the undo stack. The reading and the rules are the core's; this window shows
// their verdicts.
class TImportCharges final : public QDialog {
    Q_OBJECT
public:
    TImportCharges(Services services, CollectionDocument &document, DocumentUndo &edits,
                   QWidget *parent = nullptr);
    ~TImportCharges() override;

    // The opening sequence, run each time the window is shown: no file, nothing to import.
    void FormShow();

    void Button_Import_BrowseClick();
    // Reads the file at the path as the browse button does; false, with the message shown and
    // the window as it was, when it cannot be read.
    bool loadFile(const QString &path);
    void ComboBox_Import_DelimiterChange();
    void ComboBox_Import_EncodingChange();
    void ComboBox_Import_SheetChange();
    void CheckBox_Import_HeaderClick();
    void ComboBox_Import_ColumnChange();
    void Button_Import_OKClick();
    void Button_Import_SaveRefusedClick();
    void Button_Import_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class FileKind { None, Text, Workbook };

    void connectHandlers();
    void reset();
    // The sheet from the file as the reading controls say; the header box and the columns are
    // judged anew.
    bool readSheet();
    void takeSheet(std::unique_ptr<ImportSheet> sheet);
    void fillColumnLists();
    void checkRows();
    std::array<QComboBox *, 7> columnLists() const;

    std::unique_ptr<Ui::TImportCharges> ui_;
    Services services_;
    CollectionDocument &document_;
    DocumentUndo &edits_;
    ImportPreviewModel *model_ = nullptr;

    FileKind kind_ = FileKind::None;
    QString path_;
    // A text file's bytes as read, which its sheet keeps too.
    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<XlsxWorkbook> workbook_;
    std::unique_ptr<ImportSheet> sheet_;
    std::unique_ptr<ImportCheck> check_;
    std::vector<std::string> names_;
    // Set while the window fills its own controls, whose change handlers then do nothing.
    bool filling_ = false;
};

} // namespace drovan::ui
