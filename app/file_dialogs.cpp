#include "app/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace plk {

namespace {

// "Floor Layout|*.PK1" -> "Floor Layout (*.PK1 *.pk1)": file names on this
// system are case-sensitive, so both spellings of the extension are listed.
QString qt_filter(const QString& filter) {
    const QString description = filter.section('|', 0, 0).trimmed();
    const QString pattern = filter.section('|', 1, 1);
    if (pattern == pattern.toLower()) return QString("%1 (%2)").arg(description, pattern);
    return QString("%1 (%2 %3)").arg(description, pattern, pattern.toLower());
}

QString run_file_dialog(QWidget* owner, const FileRequest& r, QFileDialog::AcceptMode mode) {
    // The folder is always given: without it Qt starts in the folder any Qt
    // program visited last (a setting they all share).
    QFileDialog dialog(owner, r.caption, r.directory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qt_filter(r.filter));
    dialog.setDefaultSuffix(r.default_suffix);
    // Save As asks before replacing a file itself (ask_replace), also when
    // the name comes from elsewhere; the dialog must not ask a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDirectory(r.directory);
    // Only the name: a remembered full path must not move the dialog away
    // from the folder chosen above.
    dialog.selectFile(QFileInfo(r.initial_name).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

QString open_file_dialog(QWidget* owner, const FileRequest& r) {
    return run_file_dialog(owner, r, QFileDialog::AcceptOpen);
}

QString save_file_dialog(QWidget* owner, const FileRequest& r) {
    return run_file_dialog(owner, r, QFileDialog::AcceptSave);
}

bool ask_replace(QWidget* owner, const QString& path) {
    const QString text = QString("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return QMessageBox::question(owner, "Save As", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

UnsavedAnswer ask_unsaved_changes(QWidget* owner) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    "The design has changed since it was last saved.",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setInformativeText("Do you want to save the changes?");
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
    }
}

}  // namespace plk
