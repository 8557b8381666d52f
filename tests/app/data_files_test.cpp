// The window with none of its files in the working directory, as an installed
// copy starts: the canvas, logo, wood samples, tile, cube picture and help
// pages come from the user's data directory.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBrowser>
#include <cstdlib>

#include "app/aboutform.h"

#include "tests/app/window_fixture.h"

namespace plk {
namespace {

struct DataFiles : WindowTest {
    bool skip_support_file(const std::string&) const override { return true; }
    void SetUp() override {
        WindowTest::SetUp();
        data_dir_ = file("xdg") / "plankora";
        fs::create_directories(data_dir_ / "help");
        for (const char* name : {"quartel.dll", "logo.bmp", "lcolours.qvp", "lcolorT.qvp", "defcube5.pic"})
            fs::copy_file(fs::path(PLK_BIN_DIR) / name, data_dir_ / name);
        std::ofstream(data_dir_ / "help" / "pkcreate.htm") << "<html></html>";
        const char* old = std::getenv("XDG_DATA_HOME");
        had_old_ = old != nullptr;
        old_xdg_ = had_old_ ? old : "";
        ::setenv("XDG_DATA_HOME", file("xdg").c_str(), 1);
    }
    void TearDown() override {
        if (had_old_)
            ::setenv("XDG_DATA_HOME", old_xdg_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        WindowTest::TearDown();
    }
    fs::path data_dir_;
    bool had_old_ = false;
    std::string old_xdg_;
};

TEST_F(DataFiles, ComeFromTheUserDataDirectoryWhenNotInTheWorkingDirectory) {
    write_file("newcube5.bmp", "old");
    write_file("room.pk1", kRectangleDesign);
    Tlevmain& m = start();
    settle();
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];  // the canvas was found
    EXPECT_FALSE(m.Image2->pixmap().isNull());
    EXPECT_EQ(read_text("newcube5.bmp").size(), fs::file_size(data_dir_ / "defcube5.pic"));

    // The layout fills the floor with the wood texture from the sample sheet and tile.
    next_open = QString::fromStdString(file("room.pk1").string());
    m.idm_open->trigger();
    m.idm_layout->trigger();
    settle();
    EXPECT_TRUE(reported_messages().empty()) << reported_messages()[0];
    EXPECT_TRUE(m.idm_pricecalc->isEnabled());

    m.idm_help->trigger();
    auto* help = m.findChild<QTextBrowser*>("help_browser");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->source().toLocalFile().toStdString(), (data_dir_ / "help" / "pkcreate.htm").string());

    Taboutform about(nullptr, [](const std::string&) { return true; });
    EXPECT_FALSE(about.Image1->pixmap().isNull());
}

TEST(DesktopIntegration, TheApplicationNamesItsDesktopEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), "io.github.plankora.Plankora");
}

}  // namespace
}  // namespace plk
