// The choice of a Serbian noun's form after a number.
#include "Plural.h"

namespace trivel {

int CountedFormIndex(unsigned long long count) {
    const unsigned long long last = count % 10;
    const unsigned long long lastTwo = count % 100;
    // 11 to 14 end as 1 to 4 do but are counted as 5 is: "11 poena", "12 filmova".
    if (last == 1 && lastTwo != 11) {
        return 0;
    }
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        return 1;
    }
    return 2;
}

std::string_view CountedForm(unsigned long long count, const NounForms& forms) {
    switch (CountedFormIndex(count)) {
    case 0:
        return forms.One;
    case 1:
        return forms.Few;
    default:
        return forms.Many;
    }
}

std::string Counted(unsigned long long count, const NounForms& forms) {
    return std::to_string(count) + " " + std::string(CountedForm(count, forms));
}

} // namespace trivel
