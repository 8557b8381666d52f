// Help pages, the about box and the web links.
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>
#include <QTimer>

#include "app/aboutform.h"
#include "app/application.h"
#include "app/help.h"
#include "platform/datadirs.h"
#include "tests/app/window_fixture.h"

namespace plk {
namespace {

// The page comes from the design's file name after lower-casing, so a full path or upper-case
// letters still match; a name without the leading # or an empty name falls back to pkcreate.htm.
TEST(HelpPage, ChosenFromTheLowerCasedDesignName) {
    struct Case {
        const char* file_name;
        const char* page;
    };
    const Case cases[] = {
        {"", "pkcreate.htm"},
        {"myfloor.pk1", "pkcreate.htm"},
        {"#example1.pk1", "vastrel70.htm"},
        {"#Example2.pk1", "vastrel71.htm"},
        {"/home/u/#EXAMPLE3.PK1", "vastrel72.htm"},
        {"#example3 copy of #example1.pk1", "vastrel72.htm"},  // the last match wins
        {"example1.pk1", "pkcreate.htm"},
    };
    // Streaming the file name labels any failing case, since every case runs through the same
    // call.
    for (const Case& c : cases) EXPECT_EQ(help_page_for(c.file_name), c.page) << c.file_name;
}

using HelpAbout = WindowTest;

// F1 shows the page in the program's own help window, whatever the desktop
// has for web pages: nothing goes to the desktop's handler.
TEST_F(HelpAbout, HelpShowsThePageInTheHelpWindow) {
    write_file("#Example2.pk1", kRectangleDesign);
    copy_help_pages();
    Tlevmain& m = start();
    const std::string help_dir = file("help").string() + "/";
    // Returns null when the help window has not been made or is hidden, so the ASSERT below also
    // proves the window is showing.
    auto browser = [&]() -> QTextBrowser* {
        QDialog* window = m.findChild<QDialog*>("help_window");
        if (window == nullptr || !window->isVisible()) return nullptr;
        return window->findChild<QTextBrowser*>("help_browser");
    };
    // The local path is normalised before comparing, so segments such as "./" do not break the
    // match. It dereferences browser(), so call it only after the ASSERT has passed.
    auto shown = [&] { return fs::path(browser()->source().toLocalFile().toStdString()).lexically_normal().string(); };
    QTest::keyClick(&m, Qt::Key_F1);
    settle();
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(shown(), help_dir + "pkcreate.htm");
    // Nothing was handed to the desktop, because the page opened in the program's own window.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(m.statusbar->currentMessage().endsWith("help/pkcreate.htm"));
    EXPECT_NE(browser()->toPlainText().indexOf("Drawing the outline"), -1);
    EXPECT_EQ(browser()->window()->windowTitle(), "Plankora Help - Planning a laminate floor");

    // After opening #Example2.pk1, the Help command must reuse the one window and switch it to
    // that design's page, vastrel71.htm, as in the table above.
    next_open = QString::fromStdString(file("#Example2.pk1").string());
    m.idm_open->trigger();
    m.idm_help->trigger();
    settle();
    EXPECT_EQ(m.findChildren<QDialog*>("help_window").size(), 1) << "one help window";
    EXPECT_EQ(shown(), help_dir + "vastrel71.htm");

    // A link to another page is followed in the window, Back returns; a web
    // address goes to the desktop.
    emit browser()->anchorClicked(QUrl("pkcreate.htm"));
    settle();
    EXPECT_EQ(shown(), help_dir + "pkcreate.htm");
    // Back must return to the page shown before the link was followed, with no settle needed.
    QTest::mouseClick(browser()->window()->findChild<QPushButton*>("help_back"), Qt::LeftButton);
    EXPECT_EQ(shown(), help_dir + "vastrel71.htm");
    // A web address is recorded in opened exactly once, while the help window stays on its page.
    emit browser()->anchorClicked(QUrl("https://www.plankora.example/"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.plankora.example/"});
    EXPECT_EQ(shown(), help_dir + "vastrel71.htm");
    EXPECT_TRUE(reported_messages().empty());
}

TEST_F(HelpAbout, MissingHelpPageIsReported) {
    Tlevmain& m = start();
    // The expected message holds the full path that find_help_page builds, and no help window may
    // be left behind.
    Application::guarded([&] { m.open_help_page("nosuch.htm"); });
    ASSERT_EQ(reported_messages().size(), 1u);
    EXPECT_EQ(reported_messages()[0], "The help page " + find_help_page("nosuch.htm") + " cannot be found");
    EXPECT_EQ(m.findChild<QDialog*>("help_window"), nullptr);
}

TEST_F(HelpAbout, LogoOpensTheWebSiteAndPromptsInTheStatusBar) {
    Tlevmain& m = start();
    // A move to (10,10), with no button held, puts the logo prompt in the status bar before any
    // click.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(m.Image2, &move);
    EXPECT_EQ(m.statusbar->currentMessage(), kLogoPrompt);
    QTest::mouseClick(m.Image2, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kMakerWebAddress);
}

TEST_F(HelpAbout, AboutBoxContents) {
    std::vector<std::string> links;
    // The opener records each address it is given and reports success, so no desktop handler runs.
    Taboutform f(nullptr, [&](const std::string& t) {
        links.push_back(t);
        return true;
    });
    EXPECT_EQ(f.windowTitle(), "About");
    // Size and geometry are checked as exact numbers, so any change to the form's layout breaks
    // these lines.
    EXPECT_EQ(f.size(), QSize(562, 315));
    EXPECT_EQ(f.Label1->text(), "Plankora");
    EXPECT_EQ(f.Label3->text(), "For Laminate Flooring Layout");
    EXPECT_EQ(f.Label4->text(), "Powered By");
    EXPECT_EQ(f.Image1->geometry(), QRect(206, 110, 147, 77));
    EXPECT_EQ(f.Label10->pos(), QPoint(220, 190));
    EXPECT_EQ(f.Label10->text(), kMakerWebAddress);
    EXPECT_TRUE(f.Label10->font().underline());
    EXPECT_EQ(f.BitBtn1->geometry(), QRect(368, 224, 139, 57));

    // Sends a move to (2,2) in the target's own coordinates, as if the pointer had come to rest
    // there.
    auto move_over = [](QWidget* target) {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &e);
    };
    // The link is "hot" (red) only while the pointer is over the link or the logo; moving onto the
    // form or onto Label1 clears it.
    EXPECT_FALSE(f.Label10->property("hot").toBool());
    move_over(f.Label10);
    EXPECT_TRUE(f.Label10->property("hot").toBool()) << "red over the link";
    move_over(&f);
    EXPECT_FALSE(f.Label10->property("hot").toBool()) << "blue elsewhere";
    move_over(f.Image1);
    EXPECT_TRUE(f.Label10->property("hot").toBool()) << "red over the logo";
    move_over(f.Label1);
    EXPECT_FALSE(f.Label10->property("hot").toBool());

    // A click on the link and one on the logo each send the maker's address once, so two entries
    // are expected.
    QTest::mouseClick(f.Label10, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(links, (std::vector<std::string>{kMakerWebAddress, kMakerWebAddress}));
}

TEST_F(HelpAbout, AboutCommandShowsTheBoxModallyAndRepaints) {
    Tlevmain& m = start();
    draw_rectangle();
    const std::vector<std::uint8_t> drawn = panel().bits();
    QString title;
    // The command blocks in the modal loop, so this timer fires inside it, records the title and
    // presses BitBtn1 to close the box. If no box is up, title stays empty and the check below
    // fails.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<Taboutform*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        title = box->windowTitle();
        box->BitBtn1->click();
    });
    // Whitening the panel first means that matching bits afterwards prove the command repainted
    // the drawing once the box closed.
    panel().fill(kWhite);
    m.idm_about->trigger();
    settle();
    EXPECT_EQ(title, "About");
    EXPECT_EQ(panel().bits(), drawn);
}

}  // namespace
}  // namespace plk
