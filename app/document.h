#pragma once
// The open design as a document: the design with its workspace, the undo
// history of every change to it, whether it has changed since it was last
// opened, saved or started new, the file it came from, the folder the file
// dialogs start in and the recent-files list. The window asks the user (file
// dialogs, the prompt about unsaved changes) and shows the results; the
// document does the work, through the plain commands in commands/.
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "design/design_snapshot.h"
#include "design/design_state.h"

namespace plk {

// The folder the program works in (Save, the backup, the drawing): `folder`,
// unless it is the file system's root or cannot be written (a launcher
// starting the program in "/"); then the user's documents folder, made when
// missing, or else the home folder.
QString writable_folder(const QString& folder);

// What an undo step brings back: the design with the chain being drawn, and
// whether Layout was on offer.
struct UndoState {
    DesignSnapshot design;
    bool layout_enabled = false;
    bool operator==(const UndoState&) const = default;
};

// The window's side of the document.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // Where the next wall of the chain being drawn starts (the editor knows).
    virtual CanvasPoint chain_end() const = 0;
    virtual bool layout_enabled() const = 0;
    // Shows the state undo or redo has just put back into the design.
    virtual void show_undo_state(const UndoState& s) = 0;
    // The modified state may have changed (the caption shows it).
    virtual void show_modified() = 0;
    // The recent-files list has changed (the File menu shows it).
    virtual void show_recent_files() = 0;
    // The design has changed (a change, undo or redo): what was worked out
    // from it before, such as the estimate, no longer holds.
    virtual void design_changed() {}
};

class Document {
public:
    explicit Document(DocumentHost& host);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    DesignState design;

    // ---- Undo: every change to the design; New and Open clear it.
    QUndoStack* undo_stack() { return &undo_stack_; }
    UndoState undo_state() const;
    // Puts `s` back into the design and has the window show it.
    void restore(const UndoState& s);
    // Runs `change`; when the state differs afterwards, the change becomes an
    // undo step named `what`.
    void record_change(const QString& what, const std::function<void()>& change);

    // ---- Modified state.
    // True when saving would write something else than the file last opened
    // or saved, or than a new design (see SavedDesign).
    bool is_modified() const { return saved_.changed(design); }
    // The design as it is now counts as saved; a non-empty `path` becomes the
    // current file and joins the recent files.
    void mark_saved(const QString& path);

    // ---- File commands.
    // New: the design's defaults, no file, no history. When the canvas picture
    // cannot be read everything is still done, then AppError is thrown.
    void start_new(int min_width, int min_height);
    // Open: reads the design at `path` (open_design; `named` runs once the
    // design has its name). Returns the file's warnings (open_design). A
    // failure leaves the design, its file and the history as they were.
    std::vector<std::string> open(const std::string& path, const std::function<void()>& named = {});
    // Save: writes the design over its own file (current_path). False, with
    // nothing written, when the design has no file of its own yet: the window
    // then asks for a name (first_save_name).
    bool save();
    // Save As (also Save from the prompt): writes `path`, remembered as the
    // name Save As offers next even when writing fails. Throws AppError.
    void save_as(const QString& path);

    // Where the file dialogs start: the working directory, then the folder of
    // the design last opened or saved.
    QString directory() const { return directory_; }
    // The name Save As offers.
    QString save_as_name() const { return save_as_name_; }
    // What the first Save of a design without a file offers: kSaveFileName
    // in the folder the file dialogs start in.
    QString first_save_name() const;
    // The name the prompt about unsaved changes offers: the design's own file
    // when it has one.
    QString prompt_save_name() const { return current_path_.isEmpty() ? save_as_name_ : current_path_; }
    // The absolute path of the design file last opened or saved; empty for a
    // new design.
    QString current_path() const { return current_path_; }

    // ---- Recent files (kept in the user's settings, newest first).
    QStringList recent_files() const;
    void forget_recent(const QString& path);

private:
    DocumentHost& host_;
    QUndoStack undo_stack_;
    SavedDesign saved_;
    QString directory_;
    QString save_as_name_ = "myfloor.PK1";
    QString current_path_;
};

}  // namespace plk
