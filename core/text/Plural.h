// A Serbian noun after a number: which of its three forms the number takes.
#pragma once

#include <string>
#include <string_view>

namespace trivel {

// The forms of one noun after a number, as Serbian counts: 1, 21, 31, 101 (but not 11, 111) take
// One; 2-4, 22-24, 102 (but not 12-14) take Few; every other number takes Many. The rule that
// chooses among them lives in CountedForm alone.
struct NounForms {
    std::string_view One;  // after 1, 21: "poen", "film"
    std::string_view Few;  // after 2-4, 22-24: "poena", "filma"
    std::string_view Many; // after 0, 5-20, 25: "poena", "filmova"
};

// The points of the score, as the project's own texts count them (the name prompt).
inline constexpr NounForms PointForms{"poen", "poena", "poena"};

// The three forms' names, in NounForms' order: 0 One, 1 Few, 2 Many.
int CountedFormIndex(unsigned long long count);

// The form of the noun that `count` takes.
std::string_view CountedForm(unsigned long long count, const NounForms& forms);

// The number and its noun: "1 poen", "21 poen", "3 poena", "11 poena".
std::string Counted(unsigned long long count, const NounForms& forms);

} // namespace trivel
