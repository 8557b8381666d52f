#pragma once
// The estimate both plans give: the floor's area, the boards to buy, the
// cartons, the money, and the five summary lines (area, boards and cartons,
// subtotal, tax, total).
#include <string>
#include <vector>

#include "design/design_state.h"

namespace plk {

// Area enclosed by the points (feet), square feet: |sum(x[i]y[i+1] - y[i]x[i+1])| / 2.
double polyarea(int count, const double* xs, const double* ys);

// The area the estimate states, square feet: the outline's (not the floor
// inside an expansion gap), its vertices in feet from its bounding box
// truncated to whole design pixels.
double outline_area(const DesignState& d);

// The area the estimate states, square feet: outline_area less the
// obstacles (as drawn, without their gap) plus each doorway's opening of
// (width + 2 * undercut) by depth. Pipes take none. outline_area itself for
// a design with neither obstacles nor doorways.
double floor_area(const DesignState& d);

// Whole cartons for n boards: ceil(n / per_carton); 0 when per_carton <= 0.
int carton_count(int boards, int per_carton);

// Refuses (AppError "Floating point overflow ...") a price that would not fit
// the summary lines for any count up to max_boards.
void check_price_fits(const MaterialSpec& m, double max_boards);

struct Estimate {
    double area = 0;  // square feet
    int boards = 0;   // to buy
    int cartons = 0;
    double subtotal = 0;
    double tax = 0;
    double total = 0;
    std::vector<std::string> lines;  // the five summary lines
};

// "Area 215.3 sq ft 20.00 m2": the first summary line.
std::string area_line(double area_ft2);

// The estimate for `boards` boards to buy on a floor of area_ft2.
Estimate make_estimate(double area_ft2, int boards, const MaterialSpec& m);

}  // namespace plk
