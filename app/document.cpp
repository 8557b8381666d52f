/*
 * Implements the document. Each recorded change becomes a DesignChange holding snapshots from
 * before and after, pushed on the QUndoStack; undo and redo restore one snapshot and tell the
 * host. New and Open set the saved mark and clear the stack. Save and Save As write the file, set
 * the saved mark and add the file to the recent list.
 */
#include "app/document.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "app/recent_files.h"
#include "platform/error.h"

namespace plk {

namespace {

// One undo step: the state before and after a change. The change has already
// happened when the step is pushed, so the first redo does nothing.
class DesignChange : public QUndoCommand {
public:
    DesignChange(Document& document, const QString& text, UndoState before, UndoState after)
        : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { document_.restore(before_); }
    void redo() override {
        // QUndoStack::push calls redo() at once; done_ swallows that one call so the change is not
        // applied a second time, and every later redo restores after_.
        if (done_) {
            done_ = false;
            return;
        }
        document_.restore(after_);
    }

private:
    // The commands are owned by the document's own undo stack, so this reference never outlives
    // the document.
    Document& document_;
    UndoState before_;
    UndoState after_;
    bool done_ = true;
};

}  // namespace

QString writable_folder(const QString& folder) {
    const QFileInfo info(folder);
    // A folder qualifies only if it is not the root, is a directory and is writable; for example
    // "/" falls through to the documents folder.
    if (!QDir(folder).isRoot() && info.isDir() && info.isWritable()) return QDir(folder).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath creates the documents folder when it is missing; an empty location skips this step.
    if (!documents.isEmpty() && QDir().mkpath(documents) && QFileInfo(documents).isWritable()) return documents;
    // The last resort, used without a writability check.
    return QDir::homePath();
}

Document::Document(DocumentHost& host) : host_(host), directory_(QDir::currentPath()) {}

UndoState Document::undo_state() const {
    // The chain end is part of the snapshot, so undo also brings back a partly drawn wall chain.
    return UndoState{take_snapshot(design, host_.chain_end()), host_.layout_enabled()};
}

void Document::restore(const UndoState& s) {
    restore_snapshot(design, s.design);
    host_.design_changed();
    host_.show_undo_state(s);
}

void Document::record_change(const QString& what, const std::function<void()>& change) {
    UndoState before = undo_state();
    change();
    UndoState after = undo_state();
    // A change that leaves the state equal records no step and does not notify the host.
    if (after == before) return;
    // The stack owns the command; push's immediate redo is the one DesignChange skips.
    undo_stack_.push(new DesignChange(*this, what, std::move(before), std::move(after)));
    host_.design_changed();
    host_.show_modified();
}

void Document::mark_saved(const QString& path) {
    // An empty path, as New passes, only moves the saved mark; the current file and the recent
    // list are left untouched.
    saved_.mark(design);
    if (!path.isEmpty()) {
        current_path_ = QFileInfo(path).absoluteFilePath();
        RecentFiles().add(current_path_);
        host_.show_recent_files();
    }
    host_.show_modified();
}

void Document::start_new(int min_width, int min_height) {
    // The canvas keeps its size without its picture; the rest of New is done
    // before that is told.
    std::string canvas_problem;
    // The error is caught so the path, saved mark and history are still reset; it is then rethrown
    // with the same text.
    try {
        new_design(design, min_width, min_height);
    } catch (const AppError& e) {
        canvas_problem = e.what();
    }
    current_path_.clear();
    mark_saved({});
    undo_stack_.clear();
    if (!canvas_problem.empty()) throw AppError(canvas_problem);
}

std::vector<std::string> Document::open(const std::string& path, const std::function<void()>& named) {
    // A file that fails to open leaves the design, its file and history alone.
    std::vector<std::string> warnings = open_design(design, path, named);
    const QString file = QString::fromStdString(path);
    // Later file dialogs start in the opened file's folder.
    directory_ = QFileInfo(file).absolutePath();
    mark_saved(file);
    undo_stack_.clear();
    return warnings;
}

bool Document::save() {
    // Also false when can_save rejects the design, even if it has a file.
    if (!can_save(design) || current_path_.isEmpty()) return false;
    save_as(current_path_);
    return true;
}

QString Document::first_save_name() const { return QDir(directory_).filePath(kSaveFileName); }

void Document::save_as(const QString& path) {
    // Stored before writing: when save_design_as throws, the name is kept while the folder and
    // saved mark stay unchanged.
    save_as_name_ = path;
    save_design_as(design, path.toStdString());
    directory_ = QFileInfo(path).absolutePath();
    mark_saved(path);
}

QStringList Document::recent_files() const { return RecentFiles().paths(); }

void Document::forget_recent(const QString& path) {
    RecentFiles().remove(path);
    host_.show_recent_files();
}

}  // namespace plk
