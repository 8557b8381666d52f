#pragma once
// Offcut tags: the names that boards and cut lists give leftovers.
#include <string>

namespace plk {

// A-Z, then a-z, then the character with code i + 71 while that is one 8-bit
// character (Western Windows set, written as UTF-8; codes without a character
// get a Greek letter). Beyond: "@<i>".
std::string leftover_tag(int i);

}  // namespace plk
