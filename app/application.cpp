#include "app/application.h"

#include <exception>

#include "dialogs/error_sink.h"

namespace plk {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Desktops match the window to its launcher and icon by this name.
    setDesktopFileName(QStringLiteral("io.github.plankora.Plankora"));
}

void Application::set_message_hook(std::function<void(const std::string&)> hook) { set_error_hook(std::move(hook)); }

void Application::show_error(const std::string& text) { report_error(text); }

void Application::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_error(e.what());
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_error(e.what());
        return false;
    }
}

}  // namespace plk
