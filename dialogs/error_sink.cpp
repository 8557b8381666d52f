/*
 * Sends every error text to one display. report_error first removes every override cursor, then
 * hands the text to the installed hook if there is one. Otherwise it shows a modal critical box
 * over the active window. report_error_later queues that same call on qApp to run from the event
 * loop.
 */
#include "dialogs/error_sink.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

namespace plk {

namespace {
// A function-local static, so the hook exists from its first use and an empty one means no hook is
// installed.
std::function<void(const std::string&)>& error_hook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void set_error_hook(std::function<void(const std::string&)> hook) { error_hook() = std::move(hook); }

void report_error(const std::string& text) {
    // A failed operation may have left the hourglass on.
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    // When a hook is set, the message box is skipped entirely.
    if (error_hook()) {
        error_hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// The lambda captures text by value, so the string lives on after the caller's frame is gone.
void report_error_later(const std::string& text) {
    QMetaObject::invokeMethod(
        qApp, [text] { report_error(text); }, Qt::QueuedConnection);
}

}  // namespace plk
