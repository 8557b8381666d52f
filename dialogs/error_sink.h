#pragma once
// The one place where an error meets the user. The window's default handler
// (Application) and the dialogs' buttons both report here: the exact text in
// a critical message box over the active window, after any hourglass left on
// by the failed operation has been taken off.
#include <functional>
#include <string>

namespace plk {

// Shows the text now (or hands it to the hook).
void report_error(const std::string& text);
// Shows the text from the event loop, once the handler that failed has
// returned: it never unwinds through the toolkit's frames and still arrives
// when the dialog it came from has been closed and destroyed meanwhile.
void report_error_later(const std::string& text);
// Replaces the message box (tests record the texts instead). Empty restores
// the message box.
void set_error_hook(std::function<void(const std::string&)> hook);

}  // namespace plk
