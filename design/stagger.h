#pragma once
// The stagger of the rows: how far from the right-hand wall each next row's
// first joint lies. The board walk and the texture fill both follow it.
#include "design/design_state.h"

namespace plk {

class StaggerSequence {
public:
    explicit StaggerSequence(const LayoutStyle& style) : on_(style.stagger_on != 0), divisor_(style.stagger_divisor) {}

    // The offset of the next row for boards `length` long: always the whole
    // length without stagger; with halves half a board, then a whole one, in
    // turn; with thirds one third, two thirds, then a whole board, in turn
    // (thirds and halves truncated as integers).
    long long next(long long length) { return step(length); }

    // The same sequence without truncation, for a length that is not a whole
    // number of pixels (the board walk places joints at exact positions).
    double next_exact(double length) { return step(length); }

private:
    template <class T>
    T step(T length) {
        if (!on_) return length;
        if (divisor_ == 2) {
            const T f = phase_ == 0 ? length / 2 : length;
            phase_ = (phase_ + 1) % 2;
            return f;
        }
        if (divisor_ == 3) {
            const T f = phase_ == 0 ? length / 3 : phase_ == 1 ? 2 * (length / 3) : length;
            phase_ = (phase_ + 1) % 3;
            return f;
        }
        return length;
    }

    bool on_;
    int divisor_;
    int phase_ = 0;
};

}  // namespace plk
