#pragma once
// Help pages and the maker's web address.
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace plk {

// The maker's web address, opened by the logos and the about box's link.
inline constexpr const char* kMakerWebAddress = "https://www.plankora.example/";
// Status text while the mouse is over the logo.
inline constexpr const char* kLogoPrompt = "Visit us at https://www.plankora.example/ - click the logo";

// The help page for a design file name: "pkcreate.htm", or the example page
// whose tag ("#example1".."#example3") the lower-cased name contains; when
// several match, the last one wins.
std::string help_page_for(const std::string& file_name);
// The page's file is found by find_help_page (platform/datadirs.h).

// The program's own help window (no web browser needed): shows the page file
// at `path` in a text browser with Back, Forward and Close. Links between the
// pages and to their sections are followed in the window; a web address goes
// to `open_external`. The window belongs to `owner` and is not modal; `reuse`,
// when not null, is an earlier help window, which is shown with the page.
// Throws AppError when the page file is missing.
QDialog* show_help_window(QWidget* owner, const std::string& path,
                          const std::function<bool(const std::string&)>& open_external, QDialog* reuse = nullptr);

}  // namespace plk
