#pragma once
// The cut list: one CSV line per laid piece.
#include <string>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan {

inline constexpr const char* kCutListHeader =
    "piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape";

inline constexpr const char* kHolesColumn = "holes";

// The header line and one line per piece, each ended by '\n'; millimetres
// with one decimal and '.' whatever the locale. `shape` is empty for a piece
// that covers its rectangle, else its outline: "x y;x y;..." in order around it.
// When a piece has drill holes, a last column `holes` follows (kHolesColumn):
// "x y d;x y d;..." (centre and diameter), empty for a piece without; a list
// without holes has no such column.
std::string cut_list_csv(const std::vector<Piece>& pieces);

// Millimetres with one decimal, '.' as separator ("1285.0", "-0.0" never).
std::string mm1(double mm);

}  // namespace plk::plan
