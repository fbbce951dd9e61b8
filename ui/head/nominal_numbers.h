// A head against its CAD nominal as the head window's Nominal tab and the
// report's head page show it: a row per quantity with the measured value,
// the nominal, d = measured - nominal, the measured value's standard
// uncertainty u, the tolerance t and the verdict, and the sign convention of
// the tensor's elements said above it.
#pragma once

#include "clubs/head_nominal.h"
#include "inertia/nominal_comparison.h"
#include "inertia/uncertainty.h"
#include "ui/head/head_numbers.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orv::ui {

// `inputs`: the instrument's uncertainties the numbers were computed with.
[[nodiscard]] NominalComparison CompareNumbers(const HeadNumbers& numbers,
                                               const HeadNominal& nominal,
                                               const InputUncertainties& inputs);

// The comparison as a heading, a table (a row per quantity, its name and
// unit first, the values in `units`) and a paragraph with the overall
// verdict and the conventions, for a page that lays out its own text.
[[nodiscard]] std::vector<NumbersBlock> NominalComparisonBlocks(const HeadNumbers& numbers,
                                                                const HeadNominal& nominal,
                                                                const InputUncertainties& inputs,
                                                                const DisplayUnits& units = {});

// The same as HTML for a text view.
[[nodiscard]] QString NominalComparisonHtml(const HeadNumbers& numbers, const HeadNominal& nominal,
                                            const InputUncertainties& inputs,
                                            const DisplayUnits& units = {});

// "1.5 g", "2 %", or "—" for none: a tolerance as it was entered.
[[nodiscard]] QString ToleranceText(const std::optional<NominalTolerance>& tolerance);

} // namespace orv::ui
