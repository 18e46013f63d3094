// A Serbian noun after a number: which of its forms the number takes.
#pragma once

#include <string>
#include <string_view>

namespace trivel {

// The forms of one noun after a number. The rule that chooses among them lives in CountedForm
// alone, so that a noun gains a form by one more field here and one more case there.
struct NounForms {
    std::string_view One;   // after 1: "poen"
    std::string_view Other; // after any other number: "poena"
};

// The points of the score, as the score notice and the name prompt count them.
inline constexpr NounForms PointForms{"poen", "poena"};

// The form of the noun that `count` takes: One for 1, Other for any other number.
std::string_view CountedForm(unsigned long long count, const NounForms& forms);

// The number and its noun: "1 poen", "3 poena".
std::string Counted(unsigned long long count, const NounForms& forms);

} // namespace trivel
