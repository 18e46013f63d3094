// The choice of a Serbian noun's form after a number.
#include "Plural.h"

namespace trivel {

std::string_view CountedForm(unsigned long long count, const NounForms& forms) {
    return count == 1 ? forms.One : forms.Other;
}

std::string Counted(unsigned long long count, const NounForms& forms) {
    return std::to_string(count) + " " + std::string(CountedForm(count, forms));
}

} // namespace trivel
