#pragma once
// The dialogs and questions of the file commands as the window shows them
// (the window's seams default to these; tests put recorders in their place).
#include <QString>

class QWidget;

namespace plk {

// What a file dialog is asked for.
struct FileRequest {
    QString caption;
    // "Description|*.EXT"; both spellings of the extension are offered.
    QString filter;
    QString default_suffix;
    // Only its file name is used: the dialog stays in `directory`.
    QString initial_name;
    // Where the dialog starts (the document's folder when empty).
    QString directory;
};

// Qt's own file dialogs, so they start in the folder asked for rather than in
// the one any Qt program visited last. The chosen path, or empty when the user
// cancels. The save dialog never asks about replacing a file (ask_replace).
QString open_file_dialog(QWidget* owner, const FileRequest& r);
QString save_file_dialog(QWidget* owner, const FileRequest& r);

// "<name> already exists. Do you want to replace it?"; true for Yes.
bool ask_replace(QWidget* owner, const QString& path);

// What to do with unsaved changes before they would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };
UnsavedAnswer ask_unsaved_changes(QWidget* owner);

}  // namespace plk
