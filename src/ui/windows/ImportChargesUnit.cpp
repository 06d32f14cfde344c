/*
 * Runs the import window. A chosen file is read either as delimited text or as an xlsx workbook.
 * Text files keep their bytes, and their encoding and separator are detected before parsing;
 * workbooks give their first sheet. Each new sheet passes through takeSheet, which judges the
 * header, recalls or guesses the column mapping and fills the seven column lists. checkRows then
 * builds a mapping from the lists, checks every row against the document's charges and hands the
 * verdict to the preview model, whose counts drive the summary and both buttons. While filling_ is
 * set by a scoped rollback, the change handlers do nothing, so the window's own control changes
 * neither reread nor recheck partway through.
 */
#include "windows/ImportChargesUnit.h"

#include "document/CollectionDocument.h"
#include "entry/SettingsStore.h"
#include "import/DelimitedText.h"
#include "import/ImportCheck.h"
#include "import/ImportColumns.h"
#include "import/ImportSheet.h"
#include "models/ImportPreviewModel.h"
#include "platform/Prompts.h"
#include "platform/SpreadsheetFiles.h"
#include "platform/TextCodec.h"
#include "platform/XlsxReader.h"
#include "ui_ImportChargesUnit.h"
#include "undo/DocumentUndo.h"
#include "widgets/Colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTableView>

#include <optional>
#include <utility>

namespace drovan::ui {
namespace {

// The title of the file dialogs and of the closing information box.
const QString kCaption = QStringLiteral("Import Charges");
const QString kLoadFailed = QStringLiteral("ERROR in loading the file.");
// The remembered mapping lives in this settings section: the column names under kColumnsKey and
// one entry per field under importFieldKey's name.
constexpr std::string_view kImportSection = "Import";
constexpr std::string_view kColumnsKey = "Columns";

// The lists' places: "Comma", "Semicolon", "Tab" and "UTF-8", "Windows-1252".
int indexOf(FieldSeparator separator) {
    // The cast is right only while the enum's values run in the list's order, which is the order
    // separatorAt reads back.
    return static_cast<int>(separator);
}
FieldSeparator separatorAt(int index) {
    // Any other index, including -1 from an empty list, reads as Comma.
    return index == 1   ? FieldSeparator::Semicolon
           : index == 2 ? FieldSeparator::Tab
                        : FieldSeparator::Comma;
}
int indexOf(TextEncoding encoding) {
    // Only UTF-8 takes place 0; every other encoding takes place 1.
    return encoding == TextEncoding::Utf8 ? 0 : 1;
}
TextEncoding encodingAt(int index) {
    // Any index but 1, including -1, reads as UTF-8.
    return index == 1 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

// Each read passes an empty default, so a store with no entries gives a mapping with every text
// empty.
RememberedMapping readRemembered(const SettingsStore &settings) {
    RememberedMapping remembered;
    remembered.columns = settings.read(kImportSection, kColumnsKey, "");
    for (const ImportField field : kImportFields)
        remembered.fields[static_cast<std::size_t>(field)] =
            settings.read(kImportSection, importFieldKey(field), "");
    return remembered;
}

// Everything goes in one writeAll call; its result is false when the store refuses.
bool writeRemembered(SettingsStore &settings, const RememberedMapping &remembered) {
    std::vector<SettingsStore::KeyValue> values;
    values.emplace_back(kColumnsKey, remembered.columns);
    for (const ImportField field : kImportFields)
        values.emplace_back(importFieldKey(field),
                            remembered.fields[static_cast<std::size_t>(field)]);
    return settings.writeAll(kImportSection, values);
}

} // namespace

TImportCharges::TImportCharges(Services services, CollectionDocument &document, DocumentUndo &edits,
                               QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TImportCharges>()), services_(services),
      document_(document), edits_(edits) {
    ui_->setupUi(this);
    colours::setBackground(this, colours::moneyGreen);
    for (QWidget *group : {ui_->GroupBox_Import_File, ui_->GroupBox_Import_Columns}) {
        colours::setBackground(group, colours::skyBlue);
        colours::setTextColour(group, colours::navy);
    }
    // Parented to the dialog, which deletes it; checkRows and reset hand it the current check or
    // null.
    model_ = new ImportPreviewModel(this);
    QTableView *grid = ui_->Grid_Import_Preview;
    grid->setModel(model_);
    // Fixed row heights: a hundred thousand rows are never measured one by one.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels of padding over the font's line height.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are counted in digit widths, so with a 7-pixel '0' the first column is 70 pixels.
    // Columns past the fifth keep their default width, and the last one stretches.
    const int widths[] = {10, 20, 34, 14, 26};
    for (int c = 0; c < static_cast<int>(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c] * digit);
    connectHandlers();
}

// A dialog still shown is hidden by QDialog's destructor, and hiding asks the grid's header for
// its sizes; by then the checked rows the model reads are gone, so the grid lets go of it first.
TImportCharges::~TImportCharges() {
    ui_->Grid_Import_Preview->setModel(nullptr);
}

// The order must follow ImportField's values, because every caller indexes this array with
// static_cast<std::size_t>(field).
std::array<QComboBox *, 7> TImportCharges::columnLists() const {
    return {ui_->ComboBox_Import_Jurisdiction, ui_->ComboBox_Import_Folio,
            ui_->ComboBox_Import_Name,         ui_->ComboBox_Import_Amount,
            ui_->ComboBox_Import_Explanation,  ui_->ComboBox_Import_Type,
            ui_->ComboBox_Import_Note};
}

void TImportCharges::connectHandlers() {
    using D = TImportCharges;
    // qOverload picks the int form of the overloaded signal.
    const auto changed = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(ui_->Button_Import_Browse, &QPushButton::clicked, this, &D::Button_Import_BrowseClick);
    connect(ui_->ComboBox_Import_Delimiter, changed, this, &D::ComboBox_Import_DelimiterChange);
    connect(ui_->ComboBox_Import_Encoding, changed, this, &D::ComboBox_Import_EncodingChange);
    connect(ui_->ComboBox_Import_Sheet, changed, this, &D::ComboBox_Import_SheetChange);
    connect(ui_->CheckBox_Import_Header, &QCheckBox::toggled, this,
            &D::CheckBox_Import_HeaderClick);
    // All seven lists share one handler, which rechecks every row whichever mapping changed.
    for (QComboBox *list : columnLists())
        connect(list, changed, this, &D::ComboBox_Import_ColumnChange);
    connect(ui_->Button_Import_OK, &QPushButton::clicked, this, &D::Button_Import_OKClick);
    connect(ui_->Button_Import_SaveRefused, &QPushButton::clicked, this,
            &D::Button_Import_SaveRefusedClick);
    connect(ui_->Button_Import_Cancel, &QPushButton::clicked, this, &D::Button_Import_CancelClick);
}

void TImportCharges::showEvent(QShowEvent *event) {
    // A show sent by the window system, such as a restore from minimised, keeps the loaded file.
    // Only the program's own showing resets the window.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TImportCharges::FormShow() {
    reset();
    ui_->Button_Import_Browse->setFocus();
}

void TImportCharges::reset() {
    const QScopedValueRollback<bool> filling(filling_, true);
    // The model lets go of the check before check_ frees it below, so it never reads a freed
    // check.
    model_->setCheck(nullptr);
    kind_ = FileKind::None;
    path_.clear();
    bytes_.reset();
    workbook_.reset();
    sheet_.reset();
    check_.reset();
    names_.clear();
    ui_->Edit_Import_File->clear();
    ui_->ComboBox_Import_Delimiter->setCurrentIndex(0);
    ui_->ComboBox_Import_Encoding->setCurrentIndex(0);
    ui_->ComboBox_Import_Sheet->clear();
    ui_->ComboBox_Import_Sheet->setEnabled(false);
    ui_->CheckBox_Import_Header->setChecked(false);
    // With names_ empty, each list is left holding only "(none)" at place 0.
    fillColumnLists();
    ui_->Label_Import_Summary->clear();
    ui_->Button_Import_OK->setEnabled(false);
    ui_->Button_Import_SaveRefused->setEnabled(false);
}

void TImportCharges::Button_Import_BrowseClick() {
    FileDialogOptions options;
    options.title = kCaption;
    // The folder of the last file, or the working folder when none has been loaded yet.
    options.directory = path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).absolutePath();
    options.filters = {QStringLiteral("Spreadsheet files (*.csv *.txt *.tsv *.xlsx)")};
    const std::optional<QString> path = services_.prompts.openFileName(this, options);
    // The result is unused; loadFile has already shown any message.
    if (path)
        (void)loadFile(*path);
}

bool TImportCharges::loadFile(const QString &path) {
    // The suffix alone picks the reader, in any letter case: "Data.XLSX" is read as a workbook,
    // and every other suffix as text.
    const bool workbook =
        QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
    std::string bytes;
    auto book = std::make_unique<XlsxWorkbook>();
    std::unique_ptr<ImportSheet> sheet;
    if (workbook) {
        if (book->open(path)) {
            // Only the first sheet is read now; another sheet is read later, when the user picks
            // it from the sheet list.
            if (auto read = book->readSheet(0))
                sheet = std::make_unique<ImportSheet>(std::move(*read));
        }
    } else if (auto read = readImportFile(path)) {
        bytes = std::move(*read);
    } else {
        services_.prompts.message(this, kLoadFailed);
        return false;
    }
    // A workbook that will not open and a first sheet that cannot be read both end here. Up to
    // this point only locals have changed, so the window is left as it was.
    if (workbook && !sheet) {
        services_.prompts.message(this, kLoadFailed);
        return false;
    }

    // The sheet, encoding and separator lists are set below; with filling_ set, their handlers do
    // not reread the file midway.
    const QScopedValueRollback<bool> filling(filling_, true);
    path_ = path;
    ui_->Edit_Import_File->setText(QDir::toNativeSeparators(path));
    ui_->ComboBox_Import_Sheet->clear();
    if (workbook) {
        kind_ = FileKind::Workbook;
        bytes_.reset();
        workbook_ = std::move(book);
        ui_->ComboBox_Import_Sheet->addItems(workbook_->sheetNames());
        ui_->ComboBox_Import_Sheet->setCurrentIndex(0);
        ui_->ComboBox_Import_Sheet->setEnabled(true);
        // The first sheet, already read, is passed in, so the workbook is not read a second time.
        takeSheet(std::move(sheet));
    } else {
        kind_ = FileKind::Text;
        workbook_.reset();
        bytes_ = std::make_shared<const std::string>(std::move(bytes));
        ui_->ComboBox_Import_Sheet->setEnabled(false);
        // The encoding is judged on all the bytes. The separator is judged on at most the first 1
        // << 16 = 65,536 bytes, decoded with that encoding; substr takes the whole text when the
        // file is shorter.
        const TextEncoding encoding = detectEncoding(*bytes_);
        ui_->ComboBox_Import_Encoding->setCurrentIndex(indexOf(encoding));
        ui_->ComboBox_Import_Delimiter->setCurrentIndex(indexOf(
            detectSeparator(decodeText(std::string_view(*bytes_).substr(0, 1 << 16), encoding))));
        (void)readSheet();
    }
    return true;
}

// Text is reparsed from the shared bytes with the encoding and separator the lists show. A
// workbook's sheet is read again at the sheet list's place.
bool TImportCharges::readSheet() {
    if (kind_ == FileKind::Text) {
        takeSheet(std::make_unique<ImportSheet>(
            readDelimitedBytes(bytes_, encodingAt(ui_->ComboBox_Import_Encoding->currentIndex()),
                               separatorAt(ui_->ComboBox_Import_Delimiter->currentIndex()))));
        return true;
    }
    if (kind_ == FileKind::Workbook) {
        std::optional<ImportSheet> sheet =
            workbook_->readSheet(ui_->ComboBox_Import_Sheet->currentIndex());
        if (!sheet) {
            services_.prompts.message(this, kLoadFailed);
            // An unreadable sheet becomes an empty one, so the previous sheet's rows are no longer
            // shown or imported.
            sheet.emplace();
        }
        takeSheet(std::make_unique<ImportSheet>(std::move(*sheet)));
        return true;
    }
    // Reached only when no file is loaded.
    return false;
}

void TImportCharges::takeSheet(std::unique_ptr<ImportSheet> sheet) {
    const QScopedValueRollback<bool> filling(filling_, true);
    sheet_ = std::move(sheet);
    // The header box is judged from row 0 and set while filling_ is on, so
    // CheckBox_Import_HeaderClick does not run for it.
    const bool header = looksLikeColumnNames(*sheet_, 0);
    ui_->CheckBox_Import_Header->setChecked(header);
    names_ = columnNames(*sheet_, header);
    const std::optional<ColumnMapping> remembered =
        recallMapping(names_, readRemembered(services_.settings));
    // A remembered mapping wins when recallMapping accepts it for these names; otherwise the
    // mapping is guessed from the names.
    const ColumnMapping mapping = remembered ? *remembered : guessColumns(names_);
    fillColumnLists();
    const auto lists = columnLists();
    for (const ImportField field : kImportFields) {
        const auto column = mapping[field];
        // Place 0 is "(none)", so column 2 is shown at place 3, and an unmapped field goes to
        // place 0.
        lists[static_cast<std::size_t>(field)]->setCurrentIndex(
            column ? static_cast<int>(*column) + 1 : 0);
    }
    // Run once, after all seven lists are set; the list handlers do nothing while filling_ is on.
    checkRows();
}

void TImportCharges::fillColumnLists() {
    const QScopedValueRollback<bool> filling(filling_, true);
    QStringList items = {QStringLiteral("(none)")};
    for (const std::string &name : names_)
        items.append(toQString(name));
    for (QComboBox *list : columnLists()) {
        // A list keeps its place when the new items still reach it. With two names, a list at
        // place 4 falls back to place 0, and -1 from an empty list also becomes 0.
        const int kept = list->currentIndex();
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(kept >= 0 && kept < list->count() ? kept : 0);
    }
}

void TImportCharges::checkRows() {
    if (!sheet_) {
        model_->setCheck(nullptr);
        check_.reset();
        return;
    }
    // Place 0 leaves a field unmapped, and place n maps it to column n - 1.
    ColumnMapping mapping;
    const auto lists = columnLists();
    for (const ImportField field : kImportFields) {
        const int index = lists[static_cast<std::size_t>(field)]->currentIndex();
        if (index > 0)
            mapping[field] = static_cast<std::size_t>(index - 1);
    }
    auto check = std::make_unique<ImportCheck>(checkImportRows(
        *sheet_, ui_->CheckBox_Import_Header->isChecked(), mapping, document_.charges()));
    // The model takes the new check before the assignment frees the old one, so it never holds a
    // freed pointer.
    model_->setCheck(check.get());
    check_ = std::move(check);
    ui_->Label_Import_Summary->setText(QStringLiteral("%1 charges ready to import, %2 rows refused")
                                           .arg(check_->accepted)
                                           .arg(check_->refused));
    // Import needs at least one accepted row, and Save Refused needs at least one refused row.
    ui_->Button_Import_OK->setEnabled(check_->accepted > 0);
    ui_->Button_Import_SaveRefused->setEnabled(check_->refused > 0);
}

void TImportCharges::ComboBox_Import_DelimiterChange() {
    if (!filling_)
        (void)readSheet();
}

void TImportCharges::ComboBox_Import_EncodingChange() {
    if (!filling_)
        (void)readSheet();
}

void TImportCharges::ComboBox_Import_SheetChange() {
    if (!filling_)
        (void)readSheet();
}

void TImportCharges::CheckBox_Import_HeaderClick() {
    if (filling_ || !sheet_)
        return;
    // The columns keep their places; only their names change.
    names_ = columnNames(*sheet_, ui_->CheckBox_Import_Header->isChecked());
    fillColumnLists();
    checkRows();
}

void TImportCharges::ComboBox_Import_ColumnChange() {
    if (!filling_)
        checkRows();
}

void TImportCharges::Button_Import_OKClick() {
    // The button can still be clicked from a queue after the last check found nothing to import.
    if (!check_ || check_->accepted == 0)
        return;
    // Turned off first, so a second click queued behind this one finds the button off.
    ui_->Button_Import_OK->setEnabled(false);
    // The counts are copied now because reset() below clears check_ before the message is shown.
    const std::size_t accepted = check_->accepted;
    const std::size_t refused = check_->refused;

    // Rebuilt from the lists the same way checkRows builds it, so the stored mapping matches the
    // rows just checked.
    ColumnMapping mapping;
    const auto lists = columnLists();
    for (const ImportField field : kImportFields) {
        const int index = lists[static_cast<std::size_t>(field)]->currentIndex();
        if (index > 0)
            mapping[field] = static_cast<std::size_t>(index - 1);
    }
    // The mapping is a convenience for the next import: a store that refuses it costs nothing.
    (void)writeRemembered(services_.settings, rememberMapping(names_, mapping));

    // One step: a single undo takes back exactly the imported rows.
    edits_.importCharges(acceptedCharges(*check_));
    // reset() runs after accept(), so the next showing starts with no file even before its own
    // reset.
    accept();
    reset();

    QString text = QStringLiteral("%1 charges imported.").arg(accepted);
    if (refused > 0)
        text += QStringLiteral("\n%1 rows were not imported.").arg(refused);
    // The dialog is hidden by now, so the box is shown on the parent window.
    services_.prompts.information(parentWidget(), kCaption, text);
}

void TImportCharges::Button_Import_SaveRefusedClick() {
    // A refused count cannot be above zero without a sheet, but the sheet is dereferenced below,
    // so it is checked too.
    if (!check_ || check_->refused == 0 || !sheet_)
        return;
    // A text file's refused rows go out as it came in; a workbook's as a CSV file a spreadsheet
    // program opens the same way.
    FieldSeparator separator = FieldSeparator::Comma;
    TextEncoding encoding = TextEncoding::Utf8;
    QString suffix = QStringLiteral("csv");
    FileDialogOptions options;
    options.title = QStringLiteral("Save Refused Rows");
    options.directory = QFileInfo(path_).absolutePath();
    if (kind_ == FileKind::Text) {
        separator = separatorAt(ui_->ComboBox_Import_Delimiter->currentIndex());
        encoding = encodingAt(ui_->ComboBox_Import_Encoding->currentIndex());
        // A text file's own suffix is kept, so "rates.tsv" offers *.tsv; a file with no suffix
        // falls back to csv.
        const QString own = QFileInfo(path_).suffix();
        if (!own.isEmpty())
            suffix = own;
    }
    options.filters = {QStringLiteral("Spreadsheet files (*.%1)").arg(suffix)};
    options.defaultSuffix = suffix;
    const std::optional<QString> path = services_.prompts.saveFileName(this, options);
    if (!path)
        return;
    std::string text = refusedRowsText(*sheet_, ui_->CheckBox_Import_Header->isChecked(), *check_,
                                       separator, encoding);
    // A file that came without a byte order mark goes back without one.
    if (kind_ == FileKind::Text && encoding == TextEncoding::Utf8 && bytes_ &&
        !hasUtf8ByteOrderMark(*bytes_))
        text.erase(0, 3);
    // On failure, the check and the loaded file are left as they are, so the save can be tried
    // again.
    if (!saveFileAtomically(*path, text))
        services_.prompts.message(this, kSpreadsheetSaveFailed);
}

void TImportCharges::Button_Import_CancelClick() {
    // The loaded file stays until the next showing by the program, which resets the window.
    reject();
}

} // namespace drovan::ui
