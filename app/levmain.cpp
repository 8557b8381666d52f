/*
 * The program's main window. It builds the menus and controls, maps the window system's events
 * onto its handler methods, and serves the ViewHost and LayoutHost calls (panel surface, scroll
 * position, status text, memo, progress, wait cursor) that the view and layout code draw through.
 * Menu actions run under Application::guarded and then refresh the title's modified mark. Edits to
 * the design run inside document.record_change, which records each as a named undoable step. The
 * state they share is `design`, the `document` that opens and saves it, the outline `editor`, and
 * `features` for obstacles, doorways and pipes. First activation maximises the window, opens the
 * file named on the command line and paints; later resizes redraw the view at the new size.
 */
#include "app/levmain.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/aboutform.h"
#include "app/application.h"
#include "app/help.h"
#include "app/layout_report.h"
#include "app/pdf_report.h"
#include "app/placedisplay.h"
#include "app/release.h"
#include "commands/design_commands.h"
#include "commands/file_commands.h"
#include "commands/layout_commands.h"
#include "commands/plan_commands.h"
#include "commands/wait_cursor.h"
#include "design/design_canvas.h"
#include "dialogs/feature_tables.h"
#include "dialogs/installer_rules_form.h"
#include "dialogs/materialform.h"
#include "dialogs/print_scale_menu.h"
#include "dialogs/styleform.h"
#include "dialogs/templateform.h"
#include "dialogs/wallsform.h"
#include "editor/dimensions.h"
#include "design/outline.h"
#include "editor/view.h"
#include "platform/datadirs.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/shell.h"

// How the window system's events map onto this window (the one place that
// says it):
//
//  create handler       the constructor, after the controls are built.
//  activation           QEvent::WindowActivate of this window, and the
//                       application-wide hook: QGuiApplication's
//                       applicationStateChanged(ApplicationActive). Both only
//                       queue FormActivate for the next turn of the event
//                       loop, so one activation runs it once even when Qt
//                       reports it twice.
//  resize               the drawing panel's resize event (the handler is
//                       about the panel's size, which Qt's layouts settle
//                       before that event); the logo is also re-anchored on
//                       the window's own resize. The resize that maximising
//                       at first activation causes arrives after that
//                       handler has returned, so it is still treated as a
//                       first-activation resize.
//  paint                FormPaint runs where the program asks for it (first
//                       activation, New). Qt's own paint events of the panel
//                       only show the surface, which keeps its pixels.
//  system commands      the window manager's minimise, maximise and restore of
//                       this window: QEvent::WindowStateChange not caused by
//                       the program itself.
//  let pending messages run   QCoreApplication::processEvents().
//  hourglass cursor     QApplication::setOverrideCursor(Qt::WaitCursor).
//  close                closeEvent: asks about unsaved changes (Cancel keeps
//                       the window open), then frees the canvases.
//  default error handler     Application::notify / Application::guarded.

namespace plk {

namespace {

// Shown in the status bar after File > New.
constexpr const char* kNewStatus = "Click grid area, move mouse, click at each intersection. Click in place to end.";
constexpr const char* kClosedStatus =
    "The room is closed. Edit > Layout lays the boards; Edit > Walls... edits the walls.";
constexpr const char* kNothingToLay = "The design has no room yet: draw or open one first, then lay it out.";
// place_logo uses this width to keep the logo 15 pixels from the window's right edge.
constexpr int kLogoWidth = 147;
// The header strip and the estimate box in it, at their smallest.
constexpr int kPanelHeight = 107;
// The estimate box's smallest size. fit_memo only ever grows it from here.
constexpr int kMemoWidth = 249;
constexpr int kMemoHeight = 87;
constexpr int kLogoHeight = 77;

// Sets the English/Metric marks from unit_system when the scope ends, also
// when an error ends it after the units have changed.
struct UnitMarksInStep {
    explicit UnitMarksInStep(Tlevmain& w) : w(w) {}
    ~UnitMarksInStep() { w.show_unit_marks(); }
    Tlevmain& w;
};
// The key of a standard action, or `fallback` where the platform has none
// (Qt gives Save As and Quit no key on some platforms).
QList<QKeySequence> standard_keys(QKeySequence::StandardKey key, const QKeySequence& fallback) {
    // An empty binding list means the platform has no key for the action, so only the fallback is
    // used.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) keys << fallback;
    return keys;
}

// A pixel size rather than a point size keeps the text the same number of pixels tall on any
// screen resolution.
QFont pixel_font(const char* family, int pixel_height, bool bold) {
    QFont f(family);
    f.setPixelSize(pixel_height);
    f.setBold(bold);
    return f;
}

}  // namespace

Tlevmain::Tlevmain(const QStringList& args, QWidget* parent) : QMainWindow(parent), args_(args) {
    setObjectName("levmain");
    setFont(pixel_font("MS Sans Serif", 11, false));
    // An empty start folder is filled with the document's folder. `r` is a copy, so the caller's
    // request stays unchanged.
    choose_open_file = [this](QWidget* owner, FileRequest r) {
        if (r.directory.isEmpty()) r.directory = document.directory();
        return open_file_dialog(owner, r);
    };
    choose_save_file = [this](QWidget* owner, FileRequest r) {
        if (r.directory.isEmpty()) r.directory = document.directory();
        return save_file_dialog(owner, r);
    };
    // These members start as the real dialogs and can be replaced after construction; the commands
    // below only ever call the members.
    confirm_replace = ask_replace;
    open_document = open_with_default_handler;
    show_about_box = [this] {
        Taboutform f(this, open_document);
        f.exec();
    };
    ask_unsaved = ask_unsaved_changes;
    // Returns true only when the user accepts the print dialog.
    choose_printer = [](QWidget* owner, QPrinter& printer) {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    };

    // The menus and controls must exist before the calls below, because enable_layout and the
    // other setup steps use the items and widgets these two create.
    build_menus();
    build_controls();

    // Client area 1089 x 790 below the menu bar, centred on the screen.
    resize(1089, 790 + menuBar()->sizeHint().height());
    const QRect screen_area = screen()->availableGeometry();
    // Centring moves the top-left corner to the screen centre minus half the window size.
    move(screen_area.center() - QPoint(width() / 2, height() / 2));

    // Timer3Timer stops this timer on its first timeout, so it fires once, about a second after
    // start.
    Timer3 = new QTimer(this);
    Timer3->setObjectName("Timer3");
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, [this] { Application::guarded([this] { Timer3Timer(); }); });
    Timer3->start();

    // Create handler.
    // The canvas is at least as large as the screen, so no panel is larger
    // and the scroll ranges never go negative.
    try {
        load_canvas(design, find_data_file("quartel.dll"), screen_area.width(), screen_area.height());
    } catch (const AppError& e) {
        canvas_error_ = e.what();  // reported once the window shows
    }
    // While this flag is set, FormResize treats every resize as part of first activation.
    // FormActivate clears it.
    first_activation = 1;
    reset_design(design);
    enable_view_drawing(false);
    enable_layout(false);
    modecontrol->show();
    placedisplay->show();
    tab_names = QStringList{"Outline"};
    design.program_dir = program_directory();
    Label74->setText(kReleaseText);
    design.edit_mode = 1;
    design.drawing_active = 0;
    // The new window starts with no file and counts as unmodified.
    document.mark_saved({});
    // The application becoming active schedules the same activation as the window's own
    // WindowActivate event does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState s) { on_application_state(s); });
}

Tlevmain::~Tlevmain() = default;

void Tlevmain::build_menus() {
    // Every menu action made here runs its handler under Application::guarded, so an AppError
    // becomes a message. show_modified then refreshes the title, even after an error.
    auto add = [this](QMenu* menu, const char* caption, const char* name, void (Tlevmain::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] {
            Application::guarded([this, handler] { (this->*handler)(); });
            show_modified();
        });
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    idm_new = add(file, "&New", "idm_new", &Tlevmain::idm_newClick);
    idm_open = add(file, "&Open...", "idm_open", &Tlevmain::idm_openClick);
    idm_save = add(file, "&Save", "idm_save", &Tlevmain::idm_saveClick);
    idm_saveas = add(file, "Save &As...", "idm_saveas", &Tlevmain::idm_saveasClick);
    idm_template = add(file, "New from &Template...", "idm_template", &Tlevmain::idm_templateClick);
    idm_cutlist = add(file, "Export &Cut List...", "idm_cutlist", &Tlevmain::idm_cutlistClick);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("Edit1");
    English1 = add(edit, "&English", "English1", &Tlevmain::English1Click);
    Metric1 = add(edit, "Me&tric", "Metric1", &Tlevmain::Metric1Click);
    // Radio items whose check marks follow unit_system (show_unit_marks).
    auto* units = new QActionGroup(this);
    units->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* a : {English1, Metric1}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    // English is checked at the start. show_unit_marks later sets both marks from the design's
    // unit_system.
    English1->setChecked(true);
    blah = edit->addSeparator();
    blah->setObjectName("blah");
    idm_material = add(edit, "&Material", "idm_material", &Tlevmain::idm_materialClick);
    idm_style = add(edit, "&Style", "idm_style", &Tlevmain::idm_styleClick);
    idm_rules = add(edit, "Installer &Rules...", "idm_rules", &Tlevmain::idm_rulesClick);
    idm_layout = add(edit, "&Layout", "idm_layout", &Tlevmain::idm_layoutClick);
    idm_pricecalc = add(edit, "&View Drawing", "idm_pricecalc", &Tlevmain::idm_pricecalcClick);
    idm_layout->setEnabled(false);
    idm_pricecalc->setEnabled(false);
    edit->addSeparator();
    // The Undo and Redo actions come from the undo stack, so their enabled state and text follow
    // that stack.
    idm_undo = document.undo_stack()->createUndoAction(this, "&Undo");
    idm_undo->setObjectName("idm_undo");
    idm_undo->setShortcut(QKeySequence::Undo);
    idm_redo = document.undo_stack()->createRedoAction(this, "&Redo");
    idm_redo->setObjectName("idm_redo");
    // Ctrl+Y as well as the platform's redo key (Ctrl+Shift+Z here).
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Each extra key is added only if the platform's list lacks it, so no key is bound twice.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redo_keys.contains(k)) redo_keys << k;
    idm_redo->setShortcuts(redo_keys);
    edit->addAction(idm_undo);
    edit->addAction(idm_redo);
    idm_walls = add(edit, "&Walls...", "idm_walls", &Tlevmain::idm_wallsClick);
    idm_obstacles = add(edit, "&Obstacles...", "idm_obstacles", &Tlevmain::idm_obstaclesClick);
    idm_doorways = add(edit, "&Doorways && Pipes...", "idm_doorways", &Tlevmain::idm_doorwaysClick);
    QMenu* draw = edit->addMenu("Dr&aw");
    draw->setObjectName("draw_menu");
    auto* tools = new QActionGroup(this);
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // The tools' keys: Ctrl and a digit, which no other command takes and
    // which typing a length (digits without Ctrl) leaves free.
    const std::pair<QAction**, std::tuple<const char*, const char*, DrawTool, Qt::Key>> tool_items[] = {
        {&idm_drawoutline, {"&Outline", "idm_drawoutline", DrawTool::Outline, Qt::Key_1}},
        {&idm_drawobstacle, {"O&bstacle", "idm_drawobstacle", DrawTool::Obstacle, Qt::Key_2}},
        {&idm_drawdoorway, {"&Doorway", "idm_drawdoorway", DrawTool::Doorway, Qt::Key_3}},
        {&idm_drawpipe, {"&Pipe", "idm_drawpipe", DrawTool::Pipe, Qt::Key_4}},
    };
    // Each tool becomes a checkable item in an exclusive group. Unlike `add`, its handler does not
    // refresh the title, because choosing a tool changes nothing in the design.
    for (const auto& [slot, item] : tool_items) {
        const auto& [caption, name, tool, key] = item;
        QAction* a = draw->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(QKeySequence(Qt::CTRL | key));
        a->setCheckable(true);
        tools->addAction(a);
        connect(a, &QAction::triggered, this, [this, tool] { Application::guarded([this, tool] { set_draw_tool(tool); }); });
        *slot = a;
    }
    idm_drawoutline->setChecked(true);

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("View1");
    idm_zoomin = add(view, "Zoom &In", "idm_zoomin", &Tlevmain::idm_zoominClick);
    idm_zoomout = add(view, "Zoom &Out", "idm_zoomout", &Tlevmain::idm_zoomoutClick);
    idm_zoomfit = add(view, "Zoom to &Fit", "idm_zoomfit", &Tlevmain::idm_zoomfitClick);
    // Ctrl+= as well as Ctrl+Plus, for keyboards where + needs Shift.
    idm_zoomin->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    idm_zoomout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    idm_zoomfit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help1");
    idm_help = add(help, "&Help...", "idm_help", &Tlevmain::idm_helpClick);
    idm_about = add(help, "&About", "idm_about", &Tlevmain::idm_aboutClick);

    // Escape drops the chain being drawn (no menu item shows it).
    cancel_chain = new QAction(this);
    cancel_chain->setObjectName("cancel_chain");
    cancel_chain->setShortcut(Qt::Key_Escape);
    // A window shortcut makes Escape work whichever child widget has focus.
    cancel_chain->setShortcutContext(Qt::WindowShortcut);
    addAction(cancel_chain);
    // The first Escape drops a length being typed, the next the chain.
    connect(cancel_chain, &QAction::triggered, this, [this] {
        Application::guarded([this] {
            // Typing or an unfinished obstacle in `features` is dropped first, then typing in the
            // editor. Only dropping the chain is recorded as an undoable step.
            if (features.cancel_typing() || features.cancel_obstacle()) return;
            if (!editor.cancel_typing()) document.record_change("Cancel chain", [this] { editor.cancel_chain(); });
        });
    });
    // The rest of the File menu, and the keys of the commands.
    file->addSeparator();
    recent_menu = file->addMenu("Open &Recent");
    recent_menu->setObjectName("recent_menu");
    file->addSeparator();
    idm_print = add(file, "&Print...", "idm_print", &Tlevmain::idm_printClick);
    idm_exportpdf = add(file, "&Export PDF...", "idm_exportpdf", &Tlevmain::idm_exportpdfClick);
    // The print scale menu works on print_scale, which Print and Export PDF copy into their
    // reports.
    file->addMenu(make_print_scale_menu(this, print_scale));
    // Print and Export PDF stay disabled until enable_layout turns them on together with Layout.
    idm_print->setEnabled(false);
    idm_exportpdf->setEnabled(false);
    file->addSeparator();
    idm_quit = add(file, "&Quit", "idm_quit", &Tlevmain::idm_quitClick);
    // Fills Open Recent from the document's list, now that the menu exists.
    show_recent_files();

    // keyBindings may return an empty list on some platforms, which leaves the action without a
    // key.
    idm_new->setShortcuts(QKeySequence::keyBindings(QKeySequence::New));
    idm_open->setShortcuts(QKeySequence::keyBindings(QKeySequence::Open));
    idm_save->setShortcuts(QKeySequence::keyBindings(QKeySequence::Save));
    idm_saveas->setShortcuts(standard_keys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    idm_quit->setShortcuts(standard_keys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    idm_help->setShortcuts(standard_keys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    idm_print->setShortcuts(QKeySequence::keyBindings(QKeySequence::Print));
    idm_layout->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    idm_pricecalc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

void Tlevmain::build_controls() {
    auto* central = new QWidget(this);
    central->setObjectName("client");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header strip keeps a fixed height. fit_memo raises that height when the estimate box
    // outgrows it.
    Panel6 = new QFrame(central);
    Panel6->setObjectName("Panel6");
    Panel6->setFrameShape(QFrame::NoFrame);
    Panel6->setFixedHeight(kPanelHeight);
    column->addWidget(Panel6);

    Image2 = new QLabel(Panel6);
    Image2->setObjectName("Image2");
    // This first position is provisional: place_logo moves the logo to the right edge once the
    // window's width is known.
    Image2->setGeometry(0, 30, kLogoWidth, kLogoHeight);
    Image2->setPixmap(QPixmap(QString::fromStdString(find_data_file("logo.bmp"))));
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setMouseTracking(true);
    // The event filter shows the logo prompt on hover and opens the web address on a left click.
    Image2->installEventFilter(this);

    Memo1 = new QPlainTextEdit(Panel6);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(308, 2, kMemoWidth, kMemoHeight);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Hidden until an estimate is shown; New and opening a design hide it again.
    Memo1->hide();

    progress1 = new QProgressBar(Panel6);
    progress1->setObjectName("progress1");
    progress1->setGeometry(46, 42, 189, 13);
    progress1->setRange(0, 100);
    progress1->setValue(0);
    progress1->setTextVisible(false);
    progress1->hide();

    modecontrol = new QTabBar(central);
    modecontrol->setObjectName("modecontrol");
    modecontrol->setFixedHeight(27);
    modecontrol->setExpanding(false);
    modecontrol->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(modecontrol);

    // The release label is a child of the tab bar, at a fixed offset inside it.
    Label74 = new QLabel(modecontrol);
    Label74->setObjectName("Label74");
    Label74->move(596, 4);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    placedisplay = new Placedisplay(central);
    // With the Ignored policy the panel takes whatever space the layout leaves and never makes the
    // window grow.
    placedisplay->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    middle->addWidget(placedisplay, 1);
    auto* panel8 = new QWidget(central);
    panel8->setObjectName("Panel8");
    panel8->setFixedWidth(36);
    auto* panel8_layout = new QHBoxLayout(panel8);
    panel8_layout->setContentsMargins(0, 0, 0, 0);
    yscroll = new QScrollBar(Qt::Vertical, panel8);
    yscroll->setObjectName("yscroll");
    yscroll->setFixedWidth(15);
    panel8_layout->addWidget(yscroll);
    panel8_layout->addStretch(1);
    middle->addWidget(panel8);
    column->addLayout(middle, 1);

    auto* panel10 = new QWidget(central);
    panel10->setObjectName("Panel10");
    panel10->setFixedHeight(15);
    auto* panel10_layout = new QHBoxLayout(panel10);
    panel10_layout->setContentsMargins(0, 0, 0, 0);
    panel10_layout->setSpacing(0);
    xscroll = new QScrollBar(Qt::Horizontal, panel10);
    xscroll->setObjectName("xscroll");
    panel10_layout->addWidget(xscroll, 1);
    auto* panel2 = new QWidget(panel10);
    panel2->setObjectName("Panel2");
    panel2->setFixedWidth(36);
    panel10_layout->addWidget(panel2);
    column->addWidget(panel10);

    // The ranges stay 0 to 0 until set_scroll_ranges. Any change of value repaints the view and
    // then redraws the editor's band and the pending feature on top of it.
    for (QScrollBar* bar : {xscroll, yscroll}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        connect(bar, &QScrollBar::valueChanged, this,
                [this] { Application::guarded([this] {
                    repaint_view(design, *this);
                    editor.redraw_band();
                    features.redraw_pending();
                }); });
    }

    // The dimension label is a child of the drawing panel and lies over its top edge. Because it
    // ignores the mouse, clicks under it reach the panel.
    dimlabel = new QLabel("dimlabel", placedisplay);
    dimlabel->setObjectName("dimlabel");
    dimlabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    dimlabel->setFont(pixel_font("Arial", 16, true));
    // The label takes the panel's white.
    QPalette white = dimlabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    dimlabel->setPalette(white);
    dimlabel->setAutoFillBackground(true);
    dimlabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    dimlabel->hide();

    setCentralWidget(central);
    statusbar = new QStatusBar(this);
    statusbar->setObjectName("statusbar");
    setStatusBar(statusbar);
    zoom_label = new QLabel("100%", statusbar);
    zoom_label->setObjectName("zoom_label");
    zoom_label->setToolTip("Zoom: Ctrl+wheel, Ctrl++, Ctrl+-, Ctrl+0 to fit");
    statusbar->addPermanentWidget(zoom_label);

    // With any tool other than Outline, the click is recorded under that tool's name. kNames is
    // indexed by the DrawTool value, so its order must match the enum.
    placedisplay->on_mouse_down = [this](MouseButton b, int x, int y) {
        if (features.tool() != DrawTool::Outline) {
            static const char* const kNames[] = {"Draw", "Obstacle", "Doorway", "Pipe"};
            document.record_change(kNames[static_cast<int>(features.tool())], [&] { features.mouse_down(b, x, y); });
            show_modified();
            return;
        }
        // The mode before the click lets show_room_closed tell whether this click closed the room.
        const int mode = design.edit_mode;
        document.record_change("Draw", [&] { editor.mouse_down(b, x, y); });
        show_room_closed(mode);
        make_room_for_design();
        show_modified();
    };
    placedisplay->on_key = [this](QKeyEvent* e) { return typed_key(e); };
    placedisplay->on_mouse_move = [this](int x, int y) {
        // The cross cursor is set only when the editor reports true for the move.
        if (editor.mouse_move(x, y)) placedisplay->setCursor(Qt::CrossCursor);
        features.mouse_move(x, y);
    };
    placedisplay->on_wheel = [this](QWheelEvent* e) { wheel(e); };
    // The label is sized to the new width first, then the view is redrawn for the new size.
    placedisplay->on_resized = [this] {
        place_dimlabel();
        FormResize();
    };
}

void Tlevmain::show_tabs() {
    while (modecontrol->count() > 0) modecontrol->removeTab(0);
    for (const QString& t : tab_names) modecontrol->addTab(t);
}

// x = window width - 147 - 15; a 1089-wide window puts the logo at x = 927.
void Tlevmain::place_logo() { Image2->move(width() - kLogoWidth - 15, 30); }

void Tlevmain::place_dimlabel() {
    // The label spans the panel's full width and is as tall as its text.
    dimlabel->setGeometry(0, 0, placedisplay->width(), dimlabel->sizeHint().height());
}

QString Tlevmain::design_name() const {
    const QString path = document.current_path();
    if (!path.isEmpty()) return QFileInfo(path).fileName();
    return "New design";
}

void Tlevmain::show_modified() {
    const bool modified = document.is_modified();
    // One form for every design: "name.pk1 — Plankora". Qt shows the "[*]"
    // placeholder the platform's way (an asterisk in the title, or the close
    // button's dot) and hides it while unmodified.
    const QString name = design_name();
    // application_title_ keeps the title without the "[*]" placeholder.
    application_title_ = name + QString::fromUtf8(" \u2014 Plankora");
    setWindowTitle(name + QString::fromUtf8("[*] \u2014 Plankora"));
    setWindowModified(modified);
}

QString Tlevmain::ask_save_path(const QString& caption, const QString& filter, const QString& suffix,
                                const QString& initial, SaveKind kind, const std::string& output,
                                const QString& own_file) {
    // The dialog starts in the document's folder. An empty path means the user cancelled.
    const QString path = choose_save_file(this, {caption, filter, suffix, initial, document.directory()});
    if (path.isEmpty()) return {};
    const std::string chosen = path.toStdString();
    const std::string design = document.current_path().toStdString();
    // Saving the design over its own file is what saving is for; an export
    // must not replace it.
    if (kind == SaveKind::Export) {
        // For a design save, check_output_path is skipped when the chosen file is the design's own
        // file or own_file. Other paths are checked with no design path to protect.
        check_output_path(chosen, design, output);
    } else if (!same_file(chosen, design) && !same_file(chosen, own_file.toStdString())) {
        check_output_path(chosen, {}, output);
    }
    // The replace question is skipped only when the path equals own_file as text. Answering No
    // returns an empty path, exactly as a cancel does.
    if (QFileInfo::exists(path) && path != own_file && !confirm_replace(this, path)) return {};
    return path;
}

// Returns true when the caller may go on and lose the changes. An unmodified document needs no
// question.
bool Tlevmain::confirm_discard() {
    if (!document.is_modified()) return true;
    switch (ask_unsaved(this)) {
        case UnsavedAnswer::Discard:
            return true;
        case UnsavedAnswer::Cancel:
            return false;
        case UnsavedAnswer::Save:
            break;
    }
    // Saving asks where: the design's own file, as opened, is offered first
    // and replaced without a second question.
    try {
        // The initial name comes from prompt_save_name, and the current path is passed as
        // own_file, so picking it again replaces it without a question.
        const QString path = ask_save_path("Save As", "Floor Layout |*.PK1", "PK1", document.prompt_save_name(),
                                           SaveKind::Design, "design", document.current_path());
        // Cancelling the save dialog cancels the whole operation, so nothing is discarded.
        if (path.isEmpty()) return false;
        document.save_as(path);
    } catch (const AppError& e) {
        Application::show_error(e.what());
        return false;  // nothing is discarded when the save failed
    }
    return true;
}

void Tlevmain::show_recent_files() {
    recent_menu->clear();
    const QStringList paths = document.recent_files();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        // The name first, then its folder: two designs of one name stay apart.
        const QFileInfo info(path);
        // Labels read like "&1 room.pk1  (designs)". The number gives the item its keyboard
        // mnemonic.
        QAction* a = recent_menu->addAction(QString("&%1 %2  (%3)")
                                                .arg(i + 1)
                                                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
        a->setData(path);
        a->setStatusTip(path);
        a->setToolTip(path);
        // The path is captured by value, so each item opens its own file.
        connect(a, &QAction::triggered, this, [this, path] {
            Application::guarded([this, path] { open_recent(path); });
            show_modified();
        });
    }
    // An empty list leaves Open Recent disabled.
    recent_menu->setEnabled(!paths.isEmpty());
}

void Tlevmain::open_recent(const QString& path) {
    // A missing file is checked before the unsaved-changes question, so the user is never asked to
    // save for a file that is gone. It is dropped from the list before the error is thrown.
    if (!QFileInfo(path).isFile()) {
        document.forget_recent(path);
        throw AppError("The design " + path.toStdString() +
                       " no longer exists; it has been removed from the recent files.");
    }
    if (!confirm_discard()) return;
    set_status_text(path.toStdString());
    load_design(path.toStdString());
}

// ---- Window-level events -------------------------------------------------

bool Tlevmain::event(QEvent* e) {
    // Every WindowActivate event also passes on to QMainWindow.
    if (e->type() == QEvent::WindowActivate) schedule_activate();
    return QMainWindow::event(e);
}

void Tlevmain::on_application_state(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) schedule_activate();
}

void Tlevmain::schedule_activate() {
    // While a run is queued, further requests are ignored, so two reports of one activation run
    // FormActivate once.
    if (activate_pending_) return;
    activate_pending_ = true;
    // A zero timeout runs the lambda on the next turn of the event loop. The flag is cleared
    // before FormActivate, so an activation during it queues a new run.
    QTimer::singleShot(0, this, [this] {
        activate_pending_ = false;
        Application::guarded([this] { FormActivate(); });
    });
}

void Tlevmain::FormActivate() {
    QString start_file;
    // The first ten arguments are joined with spaces and trimmed, so a path the shell split at its
    // spaces is rejoined. {"My", "Room.pk1"} gives "My Room.pk1"; missing arguments add only
    // trailing spaces, which trim removes.
    if (first_activation && !args_.value(0).isEmpty()) {
        QStringList parts;
        for (int i = 0; i < 10; ++i) parts << args_.value(i);
        start_file = parts.join(' ').trimmed();
    }
    if (first_activation) {
        // Both flags surround the maximise. programmatic_state_change_ keeps changeEvent from
        // treating it as a window-manager command, and maximise_pending_ keeps the resize it
        // causes on the first-activation path of FormResize.
        maximise_pending_ = true;
        programmatic_state_change_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        programmatic_state_change_ = false;
        place_logo();
        show_tabs();
    } else {
        // Later activations only let pending events run before the repaint below.
        pump_messages();
    }
    if (first_activation) {
        first_activation = 0;
        if (file_exists("newcube5.bmp")) copy_file_over(find_data_file("defcube5.pic"), "newcube5.bmp");
    }
    if (!canvas_error_.empty()) {
        // Reported once the window shows; the program draws on a default canvas.
        const std::string text = canvas_error_;
        canvas_error_.clear();
        QTimer::singleShot(0, this, [text] { Application::show_error(text); });
    }
    if (!start_file.isEmpty()) {
        // A path that names a file (a launcher gives the full path) opens that
        // file; otherwise the name is read from the working folder.
        const std::string given = start_file.toStdString();
        // "/a/b/room.pk1" that is not a file there becomes "room.pk1", read from the working
        // folder.
        load_design(QFileInfo(start_file).isFile() ? given : file_name_part(given));
    }
    // Runs after any load, so the view shows the opened design.
    FormPaint();
}

void Tlevmain::FormPaint() {
    repaint_view(design, *this);
    pump_messages();
    repaint_view(design, *this);
    repaint_view(design, *this);
}

void Tlevmain::FormResize() {
    // While first activation or its maximise is pending, both scroll bars go back to 0 and the
    // grid is drawn anew at the new size.
    if (first_activation || maximise_pending_) {
        xscroll->setValue(0);
        yscroll->setValue(0);
        set_scroll_ranges(design, *this);
        draw_grid(design);
        show_grid(design, *this);
        // Once FormActivate has cleared first_activation, this branch can only be the maximise
        // resize arriving late. The flag is cleared here so the next resize takes the normal path.
        if (!first_activation) {
            // The window manager's maximise arrives after the first paint:
            // put the outline (or the prompt) back over the fresh grid.
            maximise_pending_ = false;
            repaint_view(design, *this);
        }
    } else {
        place_logo();
        // A bar at or past its maximum goes back to 0.
        for (QScrollBar* bar : {xscroll, yscroll})
            if (bar->value() >= bar->maximum()) bar->setValue(0);
        pump_messages();
        // The panel's surface has been made anew at the new size (white):
        // draw the view on it again.
        repaint_with_dimensions(design, *this);
        editor.redraw_band();
        features.redraw_pending();
    }
}

void Tlevmain::Timer3Timer() {
    // Stopping the timer on its first timeout makes this handler run only once.
    Timer3->stop();
    // A maximise that caused no resize leaves nothing pending after this.
    maximise_pending_ = false;
    pump_messages();
    // Runs the resize handling once more after pending events, whichever branch it takes.
    FormResize();
}

void Tlevmain::system_command_hook() {
    // Redraws with dimensions, then the editor's band and the pending feature, which lie over the
    // redrawn view.
    redraw_with_dimensions(design, *this);
    editor.redraw_band();
    features.redraw_pending();
}

void Tlevmain::changeEvent(QEvent* e) {
    // Only state changes the program did not cause itself count as window-manager commands.
    if (e->type() == QEvent::WindowStateChange && !programmatic_state_change_)
        Application::guarded([this] { system_command_hook(); });
    QMainWindow::changeEvent(e);
}

void Tlevmain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // During first activation FormActivate places the logo, so the resize does not.
    if (!first_activation) place_logo();
}

void Tlevmain::closeEvent(QCloseEvent* e) {
    // A cancelled question ignores the close event, and the window stays open with its design.
    if (!confirm_discard()) {
        e->ignore();
        return;
    }
    // The canvases are freed only once closing is certain.
    design.grid_bitmap = Bitmap();
    design.layout_bitmap = Bitmap();
    tab_names.clear();
    e->accept();
}

bool Tlevmain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image2) {
        if (e->type() == QEvent::MouseMove) {
            set_status_text(kLogoPrompt);
        } else if (e->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            open_document(kMakerWebAddress);
            // Returning true consumes the click, so QLabel does not also handle it.
            return true;
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            return true;  // nothing beyond the click
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- File commands -------------------------------------------------------

void Tlevmain::idm_newClick() {
    if (!confirm_discard()) return;
    const QRect area = screen()->availableGeometry();
    // A canvas picture that cannot be read is still worth a word once the new
    // design is on the screen.
    std::string canvas_problem;
    try {
        // A failure while starting the new design is held back. The rest of New still runs, and
        // the message shows at the end over the new view.
        document.start_new(area.width(), area.height());
    } catch (const AppError& e) {
        canvas_problem = e.what();
    }
    enable_view_drawing(false);
    enable_layout(false);
    show_dimlabel(false);
    // A new room starts with its outline.
    features.set_tool(DrawTool::Outline);
    idm_drawoutline->setChecked(true);
    show_modified();
    memo_clear();
    show_memo(false);
    tab_names = QStringList{"Outline"};
    show_tabs();
    modecontrol->setCurrentIndex(0);
    pump_messages();
    repaint_view(design, *this);
    set_status_text(kNewStatus);
    FormPaint();
    // The grid at once, at the canvas's top left, with the prompt over it.
    set_scroll_ranges(design, *this);
    show_grid(design, *this);
    scroll_to(0, 0);
    show_unit_marks();
    if (!canvas_problem.empty()) Application::show_error(canvas_problem);
}

void Tlevmain::idm_openClick() {
    if (!confirm_discard()) return;
    // The request asks for the caption "Open", the filter, the suffix "PK1", the initial name
    // "*.PK1", and the document's folder.
    const QString path = choose_open_file(this, {"Open", "Floor Layout|*.PK1", "PK1", "*.PK1", document.directory()});
    if (path.isEmpty()) return;
    set_status_text(path.toStdString());
    load_design(path.toStdString());
}

void Tlevmain::idm_saveClick() {
    // When can_save reports false, Save does nothing.
    if (!can_save(design)) return;
    // The design's own file, unless it is one the program must not replace
    // (an installed example): then, as for a design without a file, ask.
    const QString own = document.current_path();
    if (!own.isEmpty()) {
        bool writable = true;
        try {
            // check_output_path throws for a file the program must not replace. Catching the error
            // turns that case into asking for a path below.
            check_output_path(own.toStdString(), {}, "design");
        } catch (const AppError&) {
            writable = false;
        }
        // A false result from save() also falls through to asking for a path.
        if (writable && document.save()) return;
    }
    // No own_file is passed here, so choosing any existing file brings up the replace question.
    const QString path = ask_save_path("Save", "Floor Layout |*.PK1", "PK1", document.first_save_name(),
                                       SaveKind::Design, "design");
    if (!path.isEmpty()) document.save_as(path);
}

void Tlevmain::idm_saveasClick() {
    if (!can_save(design)) return;
    const QString path =
        ask_save_path("Save As", "Floor Layout |*.PK1", "PK1", document.save_as_name(), SaveKind::Design, "design");
    if (!path.isEmpty()) document.save_as(path);
}

void Tlevmain::load_design(const std::string& path) {
    WaitCursor wait(*this);
    // The marks follow the units of the design shown, also when reading fails.
    UnitMarksInStep marks(*this);
    // A file that fails to open leaves the window as it was.
    const std::vector<std::string> warnings = document.open(path);
    memo_clear();
    show_memo(false);
    // The canvas grows to fit the opened design before the grid is drawn on it.
    grow_canvas_to_fit(design);
    draw_grid(design);
    show_grid(design, *this);
    pump_messages();
    repaint_view(design, *this);
    pump_messages();
    repaint_view(design, *this);
    // The wait cursor ends here, before the outline is flashed.
    wait.restore();

    enable_view_drawing(false);
    // Layout becomes available for the opened design. View Drawing stays off because no layout has
    // been made for it yet.
    enable_layout(true);
    memo_clear();
    flash_outline(design, *this);
    repaint_with_dimensions(design, *this);
    scroll_to_design();
    // The file opened, but parts of it were skipped: say so where the path was.
    if (!warnings.empty()) {
        std::string text;
        // Warnings are joined with two spaces: {"a", "b"} gives "a  b".
        for (const std::string& w : warnings) text += (text.empty() ? "" : "  ") + w;
        set_status_text(text);
    }
}

// ---- Edit menu -----------------------------------------------------------

void Tlevmain::English1Click() {
    // The marks are set from unit_system when this method ends, even when set_units throws.
    UnitMarksInStep marks(*this);
    document.record_change("Units", [this] { set_units(design, *this, kEnglish); });
}

void Tlevmain::Metric1Click() {
    UnitMarksInStep marks(*this);
    document.record_change("Units", [this] { set_units(design, *this, kMetric); });
}

void Tlevmain::show_unit_marks() {
    // Any unit_system other than kMetric shows as English.
    English1->setChecked(design.unit_system != kMetric);
    Metric1->setChecked(design.unit_system == kMetric);
}

void Tlevmain::idm_materialClick() {
    // The dialog runs inside record_change, so everything it changes becomes one undoable
    // "Material" step.
    document.record_change("Material", [this] {
        Tmaterialform f(design, this);
        f.exec();
    });
    pump_messages();
    repaint_view(design, *this);
}

void Tlevmain::idm_styleClick() {
    document.record_change("Style", [this] {
        {
            Tstyleform f(design, this);
            f.exec();
        }
        pump_messages();
        derive_stagger(design.style);
    });
    pump_messages();
    repaint_view(design, *this);
}

void Tlevmain::idm_rulesClick() {
    document.record_change("Installer rules", [this] {
        TinstallerRulesForm f(design, this);
        f.exec();
    });
}

void Tlevmain::idm_cutlistClick() {
    // A design with no segments only gets a status message.
    if (design.segment_count < 1) {
        set_status_text(kNothingToLay);
        return;
    }
    const QString path =
        ask_save_path("Export Cut List", "Cut List|*.CSV", "CSV", "cutlist.csv", SaveKind::Export, "cut list");
    if (path.isEmpty()) return;
    WaitCursor wait(*this);
    export_cut_list(design, path.toStdString());
    wait.restore();
    set_status_text("Cut list written to " + path.toStdString());
}

// The whole command is in idm_layout_command, which works on the design through this window.
void Tlevmain::idm_layoutClick() { idm_layout_command(design, *this); }

void Tlevmain::idm_pricecalcClick() {
    if (design.segment_count < 1) {
        set_status_text(kNothingToLay);
        return;
    }
    idm_pricecalc_command(design, *this);
}

// ---- Print and PDF -------------------------------------------------------

void Tlevmain::idm_printClick() {
    // The report is made before the print dialog, so a design with no outline fails before any
    // dialog opens.
    LayoutReport report = run_layout_report(design, *this);
    report.print_scale = print_scale;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(report.name));
    // The page size depends on the design's unit system, and the page is always landscape.
    printer.setPageSize(report_page_size(report.unit_system));
    printer.setPageOrientation(QPageLayout::Landscape);
    // A cancelled print dialog returns before anything is painted.
    if (!choose_printer(this, printer)) return;
    WaitCursor wait(*this);
    paint_layout_report(printer, report);
}

void Tlevmain::idm_exportpdfClick() {
    LayoutReport report = run_layout_report(design, *this);
    report.print_scale = print_scale;
    // "kitchen.pk1" gives "kitchen.pdf"; "New design" gives "New design.pdf".
    const QString initial = QFileInfo(QString::fromStdString(report.name)).completeBaseName() + ".pdf";
    const QString path = ask_save_path("Export PDF", "PDF document|*.pdf", "pdf", initial, SaveKind::Export, "PDF");
    if (path.isEmpty()) return;
    WaitCursor wait(*this);
    write_pdf_report(path.toStdString(), report);
    wait.restore();
    set_status_text("PDF written to " + path.toStdString());
}

// close() sends closeEvent, which asks about unsaved changes.
void Tlevmain::idm_quitClick() { close(); }

void Tlevmain::idm_wallsClick() {
    // Needs a closed room: edit mode 2, no chain being drawn, and at least 3 segments. These are
    // the conditions show_room_closed uses.
    if (design.edit_mode != 2 || design.drawing_active != 0 || design.segment_count < 3) {
        set_status_text("Draw or open a room first: the wall table edits a closed outline.");
        return;
    }
    document.record_change("Walls", [this] {
        Twallsform f(design, this);
        // A cancelled dialog leaves the view as it is. The step is still recorded inside
        // record_change.
        if (f.exec() != QDialog::Accepted) return;
        enable_view_drawing(false);
        enable_layout(true);
        make_room_for_design();
        show_design_view(design, *this);
        scroll_to_design();
    });
}

void Tlevmain::idm_obstaclesClick() {
    if (design.edit_mode != 2 || design.drawing_active != 0 || design.segment_count < 3) {
        set_status_text("Draw or open a room first: obstacles go in a closed outline.");
        return;
    }
    // An obstacle still being drawn is dropped before the dialog opens, outside the recorded step.
    features.cancel_obstacle();
    document.record_change("Obstacles", [this] {
        Tobstaclesform f(design, this);
        if (f.exec() != QDialog::Accepted) return;
        show_features_changed();
    });
}

void Tlevmain::idm_doorwaysClick() {
    if (design.edit_mode != 2 || design.drawing_active != 0 || design.segment_count < 3) {
        set_status_text("Draw or open a room first: doorways and pipes go in a closed outline.");
        return;
    }
    features.cancel_obstacle();
    document.record_change("Doorways and pipes", [this] {
        // The dialog also gets the feature defaults kept in `features`.
        Tdoorwaysform f(design, features.defaults, this);
        if (f.exec() != QDialog::Accepted) return;
        show_features_changed();
    });
}

void Tlevmain::show_features_changed() {
    enable_view_drawing(false);
    enable_layout(true);
    show_design_view(design, *this);
}

void Tlevmain::set_draw_tool(DrawTool tool) {
    features.set_tool(tool);
    // The item array is indexed by the DrawTool value, in the same order as the Draw menu, so the
    // value picks its own item.
    QAction* item[] = {idm_drawoutline, idm_drawobstacle, idm_drawdoorway, idm_drawpipe};
    item[static_cast<int>(tool)]->setChecked(true);
    static const char* const kHints[] = {
        "Clicks draw the room's outline; File > New starts a new one.",
        "Click the corners of an obstacle; click the first again or the right button to end it.",
        "Click a wall to place a doorway on it.",
        "Click inside the room to place a pipe.",
    };
    set_status_text(kHints[static_cast<int>(tool)]);
}

void Tlevmain::idm_templateClick() {
    // The whole template step, dialog included, is recorded as one change named "Template".
    document.record_change("Template", [this] {
        Ttemplateform f(design, this);
        if (f.exec() != QDialog::Accepted) return;
        show_dimlabel(false);
        editor.resume_chain({});
        enable_view_drawing(false);
        enable_layout(true);
        make_room_for_design();
        flash_outline(design, *this);
        show_design_view(design, *this);
        scroll_to_design();
    });
}

// ---- Undo and redo -------------------------------------------------------

CanvasPoint Tlevmain::chain_end() const { return editor.chain_end(); }

// Reads the Layout item's enabled state, which enable_layout sets.
bool Tlevmain::layout_enabled() const { return idm_layout->isEnabled(); }

void Tlevmain::show_undo_state(const UndoState& s) {
    // The editor's chain continues from the restored design's chain end.
    editor.resume_chain(s.design.chain_end);
    show_unit_marks();
    enable_layout(s.layout_enabled);
    // The picture of an earlier layout does not belong to the restored design.
    enable_view_drawing(false);
    // The dimension label shows only while a wall is being drawn, with the size between the draw
    // start and end.
    show_dimlabel(design.drawing_active == 1);
    if (design.drawing_active == 1)
        set_dimlabel_text(drawing_size_text(design, editor.draw_start(), editor.draw_end()));
    make_room_for_design();
    show_design_view(design, *this);
    show_modified();
}

void Tlevmain::make_room_for_design() {
    // grow_canvas_to_fit reports false when the canvas already fits, and then nothing is redone.
    if (!grow_canvas_to_fit(design)) return;
    // A fresh, larger canvas: the grid again, and the view over it.
    draw_grid(design);
    // The new layout canvas starts as a copy of the fresh grid.
    design.layout_bitmap = design.grid_bitmap;
    design.grid_ready = 1;
    set_scroll_ranges(design, *this);
    repaint_with_dimensions(design, *this);
    editor.redraw_band();
}

void Tlevmain::show_room_closed(int mode_before) {
    // The message shows only when the room has just closed. For example, mode 1 before and mode 2
    // after, with at least 3 segments.
    if (mode_before != 2 && design.edit_mode == 2 && design.segment_count >= 3)
        set_status_text(kClosedStatus);
}

void Tlevmain::design_changed() {
    // An obstacle being drawn belongs to the design as it was.
    features.cancel_obstacle();
    memo_clear();
    show_memo(false);
    enable_view_drawing(false);
}

bool Tlevmain::typed_key(QKeyEvent* e) {
    const int key = e->key();
    // The first Escape drops the typing; the next is the window's.
    if (key == Qt::Key_Escape) return features.cancel_typing() || features.cancel_obstacle() || editor.cancel_typing();
    if (features.drawing_obstacle()) {
        // The lengths typed are the sides of the obstacle being drawn.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter with no length typed is left unhandled.
            if (!features.typing()) return false;
            // Shift+Enter passes lock_45 as true.
            const bool lock_45 = e->modifiers().testFlag(Qt::ShiftModifier);
            statusbar->clearMessage();
            document.record_change("Obstacle", [&] { features.confirm_typed_length(lock_45); });
            return true;
        }
        if (key == Qt::Key_Backspace) return features.type_backspace();
        // Keys with Ctrl, Alt or Meta are not typed into lengths, so commands such as Ctrl+1 keep
        // their keys.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = e->text();
        // Only a printable first character counts as typing.
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        return features.type_text(text.toStdString());
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!editor.typing()) return false;
        const bool lock_45 = e->modifiers().testFlag(Qt::ShiftModifier);
        // The mode before the entry lets show_room_closed tell whether the typed wall closed the
        // room.
        const int mode = design.edit_mode;
        // A message about an earlier entry goes; a wrong entry puts its own.
        statusbar->clearMessage();
        document.record_change("Typed wall", [&] { editor.confirm_typed_length(lock_45); });
        show_room_closed(mode);
        make_room_for_design();
        return true;
    }
    if (key == Qt::Key_Backspace) return editor.type_backspace();
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = e->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    return editor.type_text(text.toStdString());
}

// ---- Help menu -----------------------------------------------------------

void Tlevmain::open_help_page(const std::string& page) {
    // The page's full path is shown in the status bar before the window opens, so a failure still
    // leaves the path on show.
    const std::string path = find_help_page(page);
    statusbar->showMessage(QString::fromStdString(path));
    // The earlier help window is passed in, so the same window shows the new page.
    help_window_ = show_help_window(this, path, open_document, help_window_);
}

void Tlevmain::idm_helpClick() { open_help_page(help_page_for(design.file_name)); }

void Tlevmain::idm_aboutClick() {
    show_about_box();
    pump_messages();
    // The view is redrawn once the about box has closed.
    redraw_with_dimensions(design, *this);
}

// ---- View menu: zoom and scrolling ---------------------------------------

namespace {

// The zoom steps of Zoom In and Out and of the wheel.
constexpr double kZoomSteps[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1, 1.25, 1.5, 2, 3, 4};

}  // namespace

void Tlevmain::set_zoom(double zoom, QPointF anchor) {
    // Out-of-range values are clamped: 5 becomes 4, and 0.1 becomes 0.25.
    zoom = std::clamp(zoom, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    // A NaN anchor stands for the panel's centre.
    if (std::isnan(anchor.x())) anchor = QPointF(placedisplay->width() / 2.0, placedisplay->height() / 2.0);
    // The canvas point under the anchor stays under it.
    const QPoint before = placedisplay->surface_point(anchor);
    // Example: with scroll (100,50) and the anchor over surface point (200,150), the canvas point
    // is (300,200). After the zoom, the scroll becomes (300,200) minus the anchor's new surface
    // point.
    const QPoint canvas(scroll_x() + before.x(), scroll_y() + before.y());
    placedisplay->set_zoom(zoom);
    const QPoint after = placedisplay->surface_point(anchor);
    scroll_to(canvas.x() - after.x(), canvas.y() - after.y());
    // Shown as a whole percentage: 2/3 gives "67%".
    zoom_label->setText(QString("%1%").arg(std::lround(zoom * 100)));
}

void Tlevmain::scroll_to(int x, int y) {
    set_scroll_ranges(design, *this);
    // One repaint for both bars.
    const QSignalBlocker bx(xscroll), by(yscroll);
    xscroll->setValue(x);
    yscroll->setValue(y);
    repaint_with_dimensions(design, *this);
    editor.redraw_band();
}

void Tlevmain::step_zoom(int steps, QPointF anchor) {
    // Zooming in takes the first step above the current zoom, and zooming out takes the last step
    // below it. From 1, in gives 1.25 and out gives 0.75. From 0.9, in gives 1. At 4, in stays 4.
    const double now = placedisplay->zoom();
    double next = now;
    if (steps > 0) {
        for (double z : kZoomSteps)
            if (z > now + 1e-9) {
                next = z;
                break;
            }
    } else if (steps < 0) {
        for (double z : kZoomSteps)
            if (z < now - 1e-9) next = z;
    }
    set_zoom(next, anchor);
}

void Tlevmain::idm_zoominClick() { step_zoom(1); }
void Tlevmain::idm_zoomoutClick() { step_zoom(-1); }

void Tlevmain::idm_zoomfitClick() {
    // With no outline stored, Zoom to Fit shows 100% at the canvas's top-left.
    if (stored_segments(design) < 1) {
        set_zoom(1);
        scroll_to(0, 0);
        return;
    }
    // The outline with room for its dimensions around it fills the panel.
    constexpr double kRoom = 80;
    const OutlineBox box = outline_box(design);
    const double w = box.max_x - box.min_x + 2 * kRoom, h = box.max_y - box.min_y + 2 * kRoom;
    // The panel's size is scaled by device_ratio over panel_pixel_scale before it is compared with
    // the outline box.
    const double ratio = placedisplay->device_ratio() / panel_pixel_scale(placedisplay->device_ratio());
    const double fit = std::min(placedisplay->width() * ratio / w, placedisplay->height() * ratio / h);
    double zoom = kZoomSteps[0];
    // Takes the largest step at or below the fit. A fit of 0.8 gives 0.75, and a fit below 0.25
    // still gives 0.25.
    for (double z : kZoomSteps)
        if (z <= fit + 1e-9) zoom = z;
    set_zoom(zoom);
    scroll_to_design();
}

void Tlevmain::scroll_to_design() {
    if (stored_segments(design) < 1) {
        scroll_to(0, 0);
        return;
    }
    // Room for the dimensions around the outline.
    constexpr double kRoom = 80;
    const OutlineBox box = outline_box(design);
    const Bitmap& panel = panel_surface();
    // Example with a 500-pixel panel: box 100..300 at scroll 0 becomes 20..380, which is in view,
    // so the scroll stays 0. Box 1000..1200 becomes 920..1280, 360 wide, so it is centred at
    // floor((920+1280-500)/2) = 850. A span wider than the panel starts at its low end.
    auto place = [](double low, double high, int scroll, int size) {
        low -= kRoom;
        high += kRoom;
        if (low >= scroll && high <= scroll + size) return scroll;  // already in view
        if (high - low <= size) return static_cast<int>(std::floor((low + high - size) / 2));
        return static_cast<int>(std::floor(low));
    };
    scroll_to(place(box.min_x, box.max_x, scroll_x(), panel.width()),
              place(box.min_y, box.max_y, scroll_y(), panel.height()));
}

void Tlevmain::wheel(QWheelEvent* e) {
    const QPoint delta = e->angleDelta();
    if (e->modifiers() & Qt::ControlModifier) {
        // Each Ctrl+wheel event is one zoom step, whatever its size, anchored at the mouse.
        if (delta.y() != 0) step_zoom(delta.y() > 0 ? 1 : -1, e->position());
        return;
    }
    // A notch (120) moves 60 panel pixels; Shift turns the wheel sideways.
    const double per_notch = 60 / placedisplay->zoom();
    int dx = delta.x(), dy = delta.y();
    if (e->modifiers() & Qt::ShiftModifier) std::swap(dx, dy);
    // Turning the wheel away from the user (a positive delta) lowers the scroll value, so the view
    // moves up.
    scroll_to(scroll_x() - static_cast<int>(std::lround(dx * per_notch / 120)),
              scroll_y() - static_cast<int>(std::lround(dy * per_notch / 120)));
}

// ---- ViewHost / LayoutHost -----------------------------------------------

Bitmap& Tlevmain::panel_surface() { return placedisplay->surface(); }
// update() schedules a paint of the panel.
void Tlevmain::panel_changed() { placedisplay->update(); }
int Tlevmain::scroll_x() const { return xscroll->value(); }
int Tlevmain::scroll_y() const { return yscroll->value(); }

void Tlevmain::set_scroll_max(int x_max, int y_max) {
    xscroll->setMaximum(x_max);
    yscroll->setMaximum(y_max);
}

void Tlevmain::pump_messages() { QCoreApplication::processEvents(); }

// wait_depth_ counts override cursors set here. A restore happens only while that count is above
// zero and an override exists, so extra restores do nothing.
void Tlevmain::set_wait_cursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++wait_depth_;
    } else if (wait_depth_ > 0 && QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
        --wait_depth_;
    }
}

void Tlevmain::show_dimlabel(bool visible) {
    place_dimlabel();
    dimlabel->setVisible(visible);
}

void Tlevmain::set_dimlabel_text(const std::string& text) { dimlabel->setText(QString::fromStdString(text)); }
void Tlevmain::enable_layout(bool enabled) {
    idm_layout->setEnabled(enabled);
    // Printing lays the design out itself, so it needs what Layout needs.
    idm_print->setEnabled(enabled);
    idm_exportpdf->setEnabled(enabled);
}

void Tlevmain::set_status_text(const std::string& text) {
    statusbar->showMessage(QString::fromStdString(text));
    // The repaint and the pending events make the text visible at once, even in the middle of long
    // work.
    statusbar->repaint();
    pump_messages();
}

void Tlevmain::memo_clear() {
    Memo1->clear();
    fit_memo();
}

void Tlevmain::memo_add(const std::string& line) {
    Memo1->appendPlainText(QString::fromStdString(line));
    fit_memo();
}

// Example: 6 lines with a line spacing of 14 and a frame of 10 give a height of 6*14+10+4 = 98.
// The box is at y 2, so the strip needs 2+98+4 = 104, and it stays at 107.
void Tlevmain::fit_memo() {
    // Every line of the estimate shows without scrolling: the box grows to
    // its text, and the header strip with it.
    const QFontMetrics fm(Memo1->font());
    int widest = 0;
    const QStringList lines = Memo1->toPlainText().split('\n');
    for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
    const int frame = 2 * Memo1->frameWidth() + 2 * static_cast<int>(Memo1->document()->documentMargin());
    // The width is the widest line plus the frame and 8 pixels, never below 249.
    const int width = std::max(kMemoWidth, widest + frame + 8);
    const int height = std::max(kMemoHeight, static_cast<int>(lines.size()) * fm.lineSpacing() + frame + 4);
    Memo1->setGeometry(Memo1->x(), Memo1->y(), width, height);
    Panel6->setFixedHeight(std::max(kPanelHeight, Memo1->y() + height + 4));
}
void Tlevmain::show_memo(bool visible) { Memo1->setVisible(visible); }
int Tlevmain::progress() const { return progress1->value(); }
void Tlevmain::set_progress(int position) { progress1->setValue(position); }
void Tlevmain::show_progress(bool visible) { progress1->setVisible(visible); }
// This only enables or disables the View Drawing item.
void Tlevmain::enable_view_drawing(bool enabled) { idm_pricecalc->setEnabled(enabled); }

}  // namespace plk
