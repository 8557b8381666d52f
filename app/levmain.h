#pragma once
// The main window: menus, header strip, the drawing panel with its scroll
// bars, and the status bar. It runs the dialogs and forwards every command
// to the document (app/document.h) and to plain code in commands/, editor/
// and layout/ (it is their LayoutHost and the document's host).
#include <QDialog>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QtNumeric>
#include <QStringList>
#include <functional>
#include <string>

#include "app/document.h"
#include "app/file_dialogs.h"
#include "commands/layout_host.h"
#include "design/design_state.h"
#include "editor/feature_editor.h"
#include "editor/outline_editor.h"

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
class QWheelEvent;

namespace plk {

class Placedisplay;

class Tlevmain : public QMainWindow, public LayoutHost, public DocumentHost {
    Q_OBJECT
public:
    // args: the command-line parameters after the program name.
    explicit Tlevmain(const QStringList& args = {}, QWidget* parent = nullptr);
    ~Tlevmain() override;

    // The open design with its history and file; `design` is its design.
    Document document{*this};
    DesignState& design = document.design;
    int first_activation = 1;
    QStringList tab_names;

    // The text the task bar would show (kept apart from Qt's display name,
    // which Qt would append to every window title).
    QString application_title() const { return application_title_; }

    // Seams for dialogs and the desktop (app/file_dialogs.h by default). The
    // file dialogs return the chosen path, or an empty text when the user
    // cancels; a request without a folder starts in the document's.
    std::function<QString(QWidget*, const FileRequest&)> choose_open_file;
    std::function<QString(QWidget*, const FileRequest&)> choose_save_file;
    // Asks whether an existing file may be replaced (Save As).
    std::function<bool(QWidget*, const QString&)> confirm_replace;
    // Opens a document or web address with the desktop's default handler.
    std::function<bool(const std::string&)> open_document;
    // Shows the about box modally (tests replace it to look at the box).
    std::function<void()> show_about_box;
    // Asks what to do with unsaved changes before they would be lost.
    std::function<UnsavedAnswer(QWidget*)> ask_unsaved;
    // The print dialog: sets up `printer` and returns false when cancelled.
    std::function<bool(QWidget*, QPrinter&)> choose_printer;
    // The plan's scale in Print and Export PDF (File > Print Scale): 0 fits it to the page.
    int print_scale = 0;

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
    // Obstacles, doorways and pipes placed on the drawing (Edit > Draw).
    FeatureEditor features{design, *this};
    QAction* idm_undo = nullptr;
    QAction* idm_redo = nullptr;
    QAction* idm_walls = nullptr;
    QAction* idm_obstacles = nullptr;  // Edit > Obstacles...
    QAction* idm_doorways = nullptr;   // Edit > Doorways & Pipes...
    // Edit > Draw: what a click on the drawing does (radio items).
    QAction* idm_drawoutline = nullptr;
    QAction* idm_drawobstacle = nullptr;
    QAction* idm_drawdoorway = nullptr;
    QAction* idm_drawpipe = nullptr;
    QAction* idm_template = nullptr;
    QAction* idm_zoomin = nullptr;   // View > Zoom In
    QAction* idm_zoomout = nullptr;  // View > Zoom Out
    QAction* idm_zoomfit = nullptr;  // View > Zoom to Fit
    QLabel* zoom_label = nullptr;    // the zoom in the status bar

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

    void idm_wallsClick();
    void idm_obstaclesClick();
    void idm_doorwaysClick();
    // Chooses what clicks on the drawing do; ticks its Edit > Draw item.
    void set_draw_tool(DrawTool tool);
    void idm_templateClick();
    void idm_zoominClick();
    void idm_zoomoutClick();
    // The design (with its dimensions) as large as the panel shows it whole.
    void idm_zoomfitClick();

    // Sets the zoom (held to 25% .. 400%), keeping the canvas point under
    // `anchor` (panel coordinates; the panel's centre when NaN) in place.
    void set_zoom(double zoom, QPointF anchor = QPointF(qQNaN(), qQNaN()));
    // The next zoom step in or out (steps > 0 or < 0).
    void step_zoom(int steps, QPointF anchor = QPointF(qQNaN(), qQNaN()));
    // Scrolls the canvas to (x, y), held to the scroll ranges, and repaints.
    void scroll_to(int x, int y);
    // Scrolls so that the design's outline is in the middle of the panel.
    void scroll_to_design();
    // The mouse wheel: scrolls (Shift: sideways); with Ctrl zooms about the pointer.
    void wheel(QWheelEvent* event);

    // Keys typed on the panel: lengths while a chain is drawn. False when the
    // key is not for the editor.
    bool typed_key(QKeyEvent* event);

    // Reads a design file into the design and refreshes the window.
    void load_design(const std::string& path);
    void open_help_page(const std::string& page);
    // The name the title gives the design: its file's, or "New design".
    QString design_name() const;
    // Ticks English or Metric as design.unit_system says.
    void show_unit_marks();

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

    // DocumentHost.
    CanvasPoint chain_end() const override;
    bool layout_enabled() const override;
    // Redraws the view as it looked in `s`, with the menus and marks of then.
    void show_undo_state(const UndoState& s) override;
    // Shows the design's name and modified state in the title.
    void show_modified() override;
    void show_recent_files() override;
    // Takes the estimate of an earlier layout off the screen.
    void design_changed() override;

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
    // Sizes the estimate box to show all its lines.
    void fit_memo();
    void schedule_activate();
    // Says so in the status bar when the outline has just been closed (it
    // was not finished in `mode_before`).
    void show_room_closed(int mode_before);
    // Makes the canvas larger when the outline reaches near its right or
    // bottom edge (grow_canvas_to_fit), and draws the grid and view again.
    void make_room_for_design();
    // After the obstacles, doorways or pipes changed: the view shows them and
    // an earlier layout's drawing is no longer on offer.
    void show_features_changed();
    void on_application_state(Qt::ApplicationState state);
    // Asks about unsaved changes (and where to save them); true when the
    // caller may go on.
    bool confirm_discard();
    // A path from the save dialog for `caption`; empty when the user cancels
    // or will not replace an existing file other than `own_file`. A path that
    // would replace a file the program reads, the open design (for an export)
    // or something not a regular file is refused with AppError naming
    // `output` (check_output_path) before anything is asked or written.
    enum class SaveKind { Design, Export };
    QString ask_save_path(const QString& caption, const QString& filter, const QString& suffix,
                          const QString& initial, SaveKind kind, const std::string& output,
                          const QString& own_file = {});

    QStringList args_;
    QString application_title_;
    std::string canvas_error_;
    bool activate_pending_ = false;
    // Maximising at first activation: its resize is still a first one.
    bool maximise_pending_ = false;
    bool programmatic_state_change_ = false;
    int wait_depth_ = 0;
    // The help window, while it is open.
    QPointer<QDialog> help_window_;
};

}  // namespace plk
