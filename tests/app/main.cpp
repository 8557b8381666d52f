// Runs the window tests on the offscreen platform with the program's own
// application object; its error messages are recorded instead of shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QtGlobal>
#include <cstdlib>

#include "app/application.h"
#include "tests/app/window_fixture.h"

std::vector<std::string>& reported_messages() {
    static std::vector<std::string> messages;
    return messages;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plk::Application app(argc, argv);
    // The user's settings (recent files) go to a scratch folder.
    char settings_dir[] = "/tmp/plk_settings_XXXXXX";
    if (::mkdtemp(settings_dir) == nullptr) return 1;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir);
    plk::Application::set_message_hook([](const std::string& text) { reported_messages().push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QDir(settings_dir).removeRecursively();
    return status;
}
