#pragma once
// Small text helpers for the key,value lines of the design file's optional
// sections: blanks around a key or value, and keys without regard to case.
#include <string>

namespace plk {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// `text` without the blanks (spaces, tabs) at either end.
inline std::string trimmed(const std::string& text) {
    std::size_t a = 0, b = text.size();
    while (a < b && is_blank(text[a])) ++a;
    while (b > a && is_blank(text[b - 1])) --b;
    return text.substr(a, b - a);
}

// `text` with A-Z made a-z (bytes outside ASCII letters unchanged).
inline std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace plk
