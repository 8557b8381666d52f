// The window library's entry points: the window and the PDF writer.
#include "app/window_entry.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <exception>

#include "app/application.h"
#include "app/document.h"
#include "app/levmain.h"
#include "app/pdf_report.h"
#include "platform/numfmt.h"

extern "C" int plk_window_main(int argc, char** argv) {
    // The window's own copy of the parameters, taken before Qt removes the
    // options it knows.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    plk::Application app(argc, argv);
    plk::init_regional_settings();
    // Saved designs, the backup and the drawing go to the working folder: a
    // launcher that starts the program in "/" gets the user's documents.
    const QString folder = plk::writable_folder(QDir::currentPath());
    if (folder != QDir::currentPath()) QDir::setCurrent(folder);
    try {
        plk::Tlevmain window(args);
        window.show();
        // Without a window manager a shown window is not activated by itself.
        window.activateWindow();
        return app.exec();
    } catch (const std::exception& e) {
        // An error that escapes the window ends the program with its message.
        plk::Application::show_error(e.what());
        return 1;
    }
}

extern "C" void plk_pdf_report(const plk::LayoutReport& report, std::vector<std::uint8_t>& out) {
    // Painting text needs an application object with fonts, but no screen:
    // the headless run never opens one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    char name[] = "quartel";
    char* qt_argv[] = {name, nullptr};
    QGuiApplication app(qt_argc, qt_argv);
    out = plk::pdf_report_bytes(report);
}
