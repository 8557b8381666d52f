/*
 * Picks the help page for a design file name and shows help page files in a window of the
 * program's own. help_page_for lower-cases the name and checks every example tag in turn.
 * show_help_window builds a non-modal dialog with a text browser and Back, Forward and Close
 * buttons the first time. Later calls find that browser again by its object name inside the dialog
 * passed as `reuse`, and only load the new page into it. Link clicks go through one handler: local
 * or relative targets load in the browser, and any other address goes to the caller's
 * open_external.
 */
#include "app/help.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "platform/error.h"

namespace plk {

// Example: "Room#Example2.pk1" lower-cases to "room#example2.pk1", which contains "#example2", so
// the result is "vastrel71.htm". A name with no tag gives "pkcreate.htm".
std::string help_page_for(const std::string& file_name) {
    struct Example {
        const char* tag;
        const char* page;
    };
    static constexpr Example kExamples[] = {
        {"#example1", "vastrel70.htm"},
        {"#example2", "vastrel71.htm"},
        {"#example3", "vastrel72.htm"},
    };
    // Each char goes through unsigned char, so std::tolower stays defined for bytes above 127.
    std::string lower = file_name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string page = "pkcreate.htm";
    // The loop never breaks, so the last matching tag wins: "a#example1#example3" gives
    // "vastrel72.htm".
    for (const Example& e : kExamples)
        if (lower.find(e.tag) != std::string::npos) page = e.page;
    return page;
}

QDialog* show_help_window(QWidget* owner, const std::string& path,
                          const std::function<bool(const std::string&)>& open_external, QDialog* reuse) {
    const QString file = QString::fromStdString(path);
    // The file is checked before any window is made, so a missing page throws without leaving an
    // empty window behind.
    if (!QFileInfo(file).isFile()) throw AppError("The help page " + path + " cannot be found");
    QDialog* window = reuse;
    // A null `reuse`, or a dialog with no child named "help_browser", leads to a new window below.
    // Otherwise only the page and title change.
    QTextBrowser* browser = window ? window->findChild<QTextBrowser*>("help_browser") : nullptr;
    if (browser == nullptr) {
        window = new QDialog(owner, Qt::Window);
        window->setObjectName("help_window");
        // Closing the window deletes the dialog and all its child widgets.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(720, 640);
        auto* column = new QVBoxLayout(window);
        auto* buttons = new QHBoxLayout;
        auto* back = new QPushButton("Back", window);
        back->setObjectName("help_back");
        auto* forward = new QPushButton("Forward", window);
        forward->setObjectName("help_forward");
        auto* close = new QPushButton("Close", window);
        close->setObjectName("help_close");
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addStretch(1);
        buttons->addWidget(close);
        column->addLayout(buttons);
        browser = new QTextBrowser(window);
        browser->setObjectName("help_browser");
        // Links are followed here: pages and sections in the window, web
        // addresses by the desktop.
        browser->setOpenLinks(false);
        // The stretch factor gives the browser all the height the button row does not need.
        column->addWidget(browser, 1);
        // Both buttons start disabled. The backwardAvailable and forwardAvailable connections
        // below enable them as the history grows.
        back->setEnabled(false);
        forward->setEnabled(false);
        QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
        QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        // The title follows the loaded page's document title each time the source changes.
        QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                         [window, browser] { window->setWindowTitle(browser->documentTitle()); });
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser, open_external](const QUrl& link) {
            // Relative links resolve against the current page. "other.htm#s2" becomes that file in
            // the same folder, and "#s2" stays on the current page.
            const QUrl target = browser->source().resolved(link);
            // Targets with a file scheme or no scheme stay in the window. Any other scheme goes to
            // open_external, and nothing happens when that function is empty.
            if (target.isLocalFile() || target.scheme().isEmpty()) {
                browser->setSource(target);
            } else if (open_external) {
                open_external(target.toString().toStdString());
            }
        });
    }
    // An absolute file URL is loaded, so relative links in the page resolve against the page's own
    // folder.
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    // The title is also set here directly, for a fresh window and for a reused one.
    window->setWindowTitle(browser->documentTitle());
    // Show, raise and activate together bring a reused window to the front even when it was behind
    // others.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace plk
