// Runs the dialog tests on the offscreen platform; the error sink records the
// messages instead of showing a box (so does the application's handler, for an
// error that escapes an event).
#include <QApplication>
#include <gtest/gtest.h>

#include "dialogs/error_sink.h"
#include "platform/error.h"
#include "tests/dialogs/test_app.h"

namespace {

std::vector<std::string> g_reported;

class RecordingApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const plk::AppError& e) {
            g_reported.push_back(e.what());
            return false;
        }
    }
};

}  // namespace

std::vector<std::string>& reported_errors() { return g_reported; }

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RecordingApp app(argc, argv);
    plk::set_error_hook([](const std::string& text) { g_reported.push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
