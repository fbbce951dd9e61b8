// The order the grids sort the heads' numbers and names in, as a person
// reads them.
#pragma once

#include <QStringView>

#include <string>

namespace orv::ui {

// -1, 0 or 1 as `a` reads before, as or after `b`: letters without regard
// to case, runs of digits by their value ("2" before "10", "007" with "7").
[[nodiscard]] int NaturalCompare(const std::string& a, const std::string& b);
[[nodiscard]] int NaturalCompare(QStringView a, QStringView b);

} // namespace orv::ui
