#pragma once

#include <optional>

// What was entered in a number field, once its form has read it: the number, or none when the text (empty
// included) did not read as one. The kinds of field differ in what such an entry does.
struct NumberEntry {
    std::optional<double> number;

    friend bool operator==(const NumberEntry &, const NumberEntry &) = default;
};
