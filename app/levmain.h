#pragma once
// The main window: menus, header strip, the drawing panel with its scroll
// bars, and the status bar. It holds the one design and forwards every event
// to plain code in commands/, editor/ and layout/ (it is their LayoutHost).
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <string>

#include "design/design_snapshot.h"
#include "design/design_state.h"
#include "editor/outline_editor.h"
#include "commands/layout_host.h"

class QAction;
class QActionGroup;
class QMenu;
class QPrinter;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QTimer;
class QKeyEvent;
class QUndoStack;

namespace plk {

class Placedisplay;
struct LayoutReport;

class Tlevmain : public QMainWindow, public LayoutHost {
    Q_OBJECT
public:
    // args: the command-line parameters after the program name.
    explicit Tlevmain(const QStringList& args = {}, QWidget* parent = nullptr);
    ~Tlevmain() override;

    DesignState design;
    int first_activation = 1;
    QStringList tab_names;

    // The text the task bar would show (kept apart from Qt's display name,
    // which Qt would append to every window title).
    QString application_title() const { return application_title_; }

    // Seams for dialogs and the desktop. Each returns the chosen path, or an
    // empty text when the user cancels.
    struct FileRequest {
        QString caption;
        QString filter;
        QString default_suffix;
        QString initial_name;
        // Where the dialog starts: the working directory, or the folder of the
        // design last opened or saved.
        QString directory;
    };
    std::function<QString(QWidget*, const FileRequest&)> choose_open_file;
    std::function<QString(QWidget*, const FileRequest&)> choose_save_file;
    // Asks whether an existing file may be replaced (Save As).
    std::function<bool(QWidget*, const QString&)> confirm_replace;
    // Opens a document or web address with the desktop's default handler.
    std::function<bool(const std::string&)> open_document;
    // Shows the about box modally (tests replace it to look at the box).
    std::function<void()> show_about_box;
    // Asks what to do with unsaved changes before they would be lost.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    std::function<UnsavedAnswer(QWidget*)> ask_unsaved;
    // The print dialog: sets up `printer` and returns false when cancelled.
    std::function<bool(QWidget*, QPrinter&)> choose_printer;

    // Visible controls, named as the user knows them.
    QAction* idm_new = nullptr;
    QAction* idm_open = nullptr;
    QAction* idm_save = nullptr;
    QAction* idm_saveas = nullptr;
    QAction* English1 = nullptr;
    QAction* Metric1 = nullptr;
    QAction* blah = nullptr;
    QAction* idm_material = nullptr;
    QAction* idm_style = nullptr;
    QAction* idm_layout = nullptr;
    QAction* idm_pricecalc = nullptr;
    QAction* idm_rules = nullptr;    // Edit > Installer Rules...
    QAction* idm_cutlist = nullptr;  // File > Export Cut List...
    QAction* idm_help = nullptr;
    QAction* idm_about = nullptr;
    QAction* cancel_chain = nullptr;  // Escape, not in a menu
    QMenu* recent_menu = nullptr;
    QAction* idm_print = nullptr;
    QAction* idm_exportpdf = nullptr;
    QAction* idm_quit = nullptr;
    QFrame* Panel6 = nullptr;
    QLabel* Image2 = nullptr;
    QTabBar* modecontrol = nullptr;
    QLabel* Label74 = nullptr;
    Placedisplay* placedisplay = nullptr;
    QLabel* dimlabel = nullptr;
    QScrollBar* xscroll = nullptr;
    QScrollBar* yscroll = nullptr;
    QStatusBar* statusbar = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QProgressBar* progress1 = nullptr;
    QTimer* Timer3 = nullptr;
    OutlineEditor editor{design, *this};
    QAction* idm_undo = nullptr;
    QAction* idm_redo = nullptr;
    QAction* idm_walls = nullptr;
    QAction* idm_template = nullptr;
    // Every change to the design, for Edit > Undo and Redo. Opening and New clear it.
    QUndoStack* undo_stack = nullptr;

    // Commands of the menus.
    void idm_newClick();
    void idm_openClick();
    void idm_saveClick();
    void idm_saveasClick();
    void English1Click();
    void Metric1Click();
    void idm_materialClick();
    void idm_styleClick();
    void idm_layoutClick();
    void idm_pricecalcClick();
    void idm_helpClick();
    void idm_rulesClick();    // Edit > Installer Rules...
    void idm_cutlistClick();  // File > Export Cut List...
    void idm_aboutClick();
    void idm_printClick();
    void idm_exportpdfClick();
    void idm_quitClick();
    // Opens a design of the recent-files list; a missing one is dropped from
    // the list with a message.
    void open_recent(const QString& path);

    // True when the design differs from what was last opened, saved or
    // started new (an outline, material, style or unit change; a layout
    // run is not one). A design without an outline cannot be saved and
    // never counts as changed.
    bool is_modified() const;
    // Shows the modified state in the caption.
    void show_modified();

    void idm_wallsClick();
    void idm_templateClick();

    // What an undo step brings back: the design and the menu states that go
    // with it.
    struct WindowSnapshot {
        DesignSnapshot design;
        bool layout_enabled = false;
    };
    WindowSnapshot window_snapshot() const;
    // Puts a snapshot back and redraws the view as it looked then.
    void restore_window_snapshot(const WindowSnapshot& s);
    // Runs `change`; when the design differs afterwards, the change becomes
    // an undo step named `what`.
    void record_change(const QString& what, const std::function<void()>& change);
    // The view of a design that is not being laid out: the grid, the outline
    // and its dimensions (or the chain being drawn with its wall lengths).
    void show_design_view();
    // Keys typed on the panel: lengths while a chain is drawn. False when the
    // key is not for the editor.
    bool typed_key(QKeyEvent* event);

    // Reads a design file into the design and refreshes the window.
    void load_design(const std::string& path);
    void open_help_page(const std::string& page);
    void set_caption(const QString& caption);
    // Ticks English or Metric as design.unit_system says.
    void show_unit_marks();
    // The folder Open and Save As start in.
    QString file_directory() const { return file_dir_; }

    // Window-level handlers (see the event map in levmain.cpp).
    void FormActivate();
    void FormPaint();
    void FormResize();
    void Timer3Timer();
    void system_command_hook();

    // ViewHost / LayoutHost.
    Bitmap& panel_surface() override;
    void panel_changed() override;
    int scroll_x() const override;
    int scroll_y() const override;
    void set_scroll_max(int x_max, int y_max) override;
    void pump_messages() override;
    void set_wait_cursor(bool on) override;
    void show_dimlabel(bool visible) override;
    void set_dimlabel_text(const std::string& text) override;
    void enable_layout(bool enabled) override;
    void set_status_text(const std::string& text) override;
    void memo_clear() override;
    void memo_add(const std::string& line) override;
    void show_memo(bool visible) override;
    int progress() const override;
    void set_progress(int position) override;
    void show_progress(bool visible) override;
    void enable_view_drawing(bool enabled) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void build_controls();
    void place_logo();
    // The mode tabs from tab_names.
    void show_tabs();
    void place_dimlabel();
    void schedule_activate();
    void on_application_state(Qt::ApplicationState state);
    // Asks about unsaved changes; true when the caller may go on.
    bool confirm_discard();
    // The current text becomes the saved one; `path` joins the recent files.
    void mark_saved(const QString& path);
    void refresh_recent_menu();
    // A fresh layout run of the design for Print and Export PDF.
    LayoutReport layout_report();

    QStringList args_;
    QString application_title_;
    QString savdlg_file_name_ = "myfloor.PK1";
    QString file_dir_;
    std::string canvas_error_;
    bool activate_pending_ = false;
    // Maximising at first activation: its resize is still a first one.
    bool maximise_pending_ = false;
    bool programmatic_state_change_ = false;
    int wait_depth_ = 0;
    // design_text of the design as last opened, saved or started new.
    std::string saved_text_;
    // Full path of the design file last opened or saved (for the save prompt).
    QString current_path_;
};

}  // namespace plk
