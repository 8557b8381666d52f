#pragma once
// What a layout run of either plan reports to the window: the memo, progress
// and cursor hooks, the logs tests read, and the error for a picture that
// could not be written.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "layout/board_walk.h"
#include "platform/error.h"

namespace plk {

// Hooks into the window; every one is optional (the headless command and the
// tests leave most of them empty).
struct LayoutRunHooks {
    std::function<void(const std::string&)> memo_add;  // Memo1: one summary line
    std::function<void(bool)> show_memo;
    std::function<void(int)> set_progress;  // progress1 position, 0..100
    std::function<void(bool)> show_progress;
    std::function<void()> pump_messages;
    std::function<void(bool)> set_wait_cursor;

    // Every board label drawn by the walk is appended here when set.
    std::vector<LabelRecord>* label_log = nullptr;
    // Every piece laid by the walk is appended here when set (the classic cut list).
    std::vector<WalkPiece>* piece_log = nullptr;
    // Use the plain crossing rule instead of the look-up table (tests).
    bool plain_rule = false;
};

// Calls a hook when it is set.
template <class F, class... A>
void call_hook(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// The picture of the drawing could not be written. The run was finished
// first: the summary lines are out and the design is as after any run.
class PictureWriteError : public AppError {
public:
    using AppError::AppError;
};

}  // namespace plk
