#pragma once
// The hourglass for the life of a scope: on when made, off again when the
// scope ends, also when an error ends it. restore() puts it back earlier.
#include "editor/view_host.h"

namespace plk {

class WaitCursor {
public:
    explicit WaitCursor(ViewHost& host) : host_(host) { host_.set_wait_cursor(true); }
    ~WaitCursor() { restore(); }
    void restore() {
        if (on_) host_.set_wait_cursor(false);
        on_ = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    ViewHost& host_;
    bool on_ = true;
};

}  // namespace plk
