/*
 * Shows every prompt as a modal QMessageBox or QFileDialog run with exec(). The caller waits for
 * an answer. Saving and opening share one helper that differs only in its accept mode and file
 * mode.
 */
#include "platform/Prompts.h"

#include "platform/Platform.h"

#include <QFileDialog>
#include <QMessageBox>

namespace drovan::ui {

void QtPrompts::message(QWidget *parent, const QString &text) {
    // The caption is always the application title.
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtPrompts::information(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtPrompts::question(QWidget *parent, const QString &caption, const QString &text,
                         PromptIcon icon, PromptDefault byDefault) {
    // Any icon other than Warning shows as a question.
    QMessageBox box(icon == PromptIcon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(byDefault == PromptDefault::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Escape answers No whichever button is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

namespace {

std::optional<QString> runFileDialog(QWidget *parent, const FileDialogOptions &options,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, options.title, options.directory);
    dialog.setAcceptMode(mode);
    // A save accepts a name that does not exist yet; an open accepts only an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // Replacing a file is never confirmed here, as the Prompts contract states.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(options.filters);
    // With filters given, the first is preselected; an empty list selects none.
    if (!options.filters.isEmpty())
        dialog.selectNameFilter(options.filters.first());
    dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // Cancelling or selecting nothing gives no path; of several selected files only the first is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> QtPrompts::saveFileName(QWidget *parent, const FileDialogOptions &options) {
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompts::openFileName(QWidget *parent, const FileDialogOptions &options) {
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

} // namespace drovan::ui
