/*
 * Builds a head's comparison with its CAD nominal as report blocks. CompareNumbers hands the
 * measured club, its geometry and the geometry uncertainties to CompareWithNominal.
 * NominalComparisonBlocks turns each quantity's result into a table row in the display units,
 * between a heading and a paragraph that gives the overall verdict and the sign convention.
 * NominalComparisonHtml renders those same blocks through BlocksHtml, so the text view and the
 * report share one layout.
 */
#include "ui/head/nominal_numbers.h"

#include <QStringList>

#include <cmath>

namespace orv::ui {
namespace {

const QString kDash = QStringLiteral("\u2014");

QString Number(double value, int decimals)
{
    // Non-finite values show as the dash, not as the text of nan or inf.
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : kDash;
}

// A difference with its sign; one that rounds to nothing has none.
QString Signed(double value, int decimals)
{
    // The check compares texts, not the value, to catch differences that only round to zero. At 2
    // decimals −0.004 may read "-0.00", and it is shown as "0.00" with no sign.
    const QString text = Number(value, decimals);
    const QString zero = Number(0, decimals);
    if (text == zero || text == u'-' + zero)
        return zero;
    // A positive value gains a '+'; a negative one keeps the '-' its text already carries.
    return value > 0 ? u'+' + text : text;
}

// Names in the order of NominalQuantity.
constexpr const char* kNames[kNominalQuantities] = {"Mass", "CM_x", "CM_y", "CM_z", "Txx",
                                                    "Tyy",  "Tzz",  "Txy",  "Tyz",  "Tzx"};

// A quantity's unit as shown: the mass's, a length's or a moment's chosen
// unit, with the decimals the stored unit's 2 (g, mm) or 4 (kg-cm^2) carry.
ShownUnit UnitOf(NominalQuantity quantity, const DisplayUnits& units)
{
    if (quantity == NominalQuantity::Mass)
        return MassShown(units, 2);
    // This relies on the enum's order. What follows Mass and comes before Txx is a
    // centre-of-gravity coordinate, and Txx onward are tensor elements.
    if (quantity < NominalQuantity::Txx)
        return MmShown(units, 2);
    return MomentShown(units, 4);
}

QString VerdictText(NominalVerdict verdict)
{
    const char* name = NominalVerdictName(verdict);
    // An empty name means there is no verdict, and it shows as the dash.
    return *name != '\0' ? QString::fromLatin1(name) : kDash;
}

} // namespace

NominalComparison CompareNumbers(const HeadNumbers& numbers, const HeadNominal& nominal,
                                 const InputUncertainties& inputs)
{
    return CompareWithNominal(numbers.club, numbers.outcome.Geometry, numbers.geometryUncertainties,
                              inputs, nominal);
}

QString ToleranceText(const std::optional<NominalTolerance>& tolerance)
{
    if (!tolerance)
        return {};
    return QString::number(tolerance->amount, 'g', 6)
           + (tolerance->percent ? QStringLiteral("%") : QString());
}

std::vector<NumbersBlock> NominalComparisonBlocks(const HeadNumbers& numbers,
                                                  const HeadNominal& nominal,
                                                  const InputUncertainties& inputs,
                                                  const DisplayUnits& units)
{
    const NominalComparison comparison = CompareNumbers(numbers, nominal, inputs);
    // With no instrument uncertainty known, the u column is dashes throughout.
    const bool known = AnyKnown(inputs);
    NumbersBlock table{NumbersBlock::Kind::Table, {}, {}, {}};
    table.header = {QString(),
                    QStringLiteral("Measured"),
                    QStringLiteral("Nominal"),
                    QStringLiteral("d"),
                    QStringLiteral("u"),
                    QStringLiteral("t"),
                    QStringLiteral("Verdict")};
    for (const QuantityComparison& q : comparison.quantities) {
        const ShownUnit unit = UnitOf(q.quantity, units);
        const auto shown = [&unit](double value) {
            return Number(value * unit.per, unit.decimals);
        };
        // The uncertainty takes 3 significant figures ('g'), not the unit's decimals, and an
        // infinite one's "inf" is replaced by the dash. The tolerance column shows the dash for a
        // quantity that has none.
        table.rows.push_back(
            {QStringLiteral("%1 (%2)").arg(
                 QString::fromLatin1(kNames[static_cast<std::size_t>(q.quantity)]), unit.name),
             shown(q.measured), shown(q.nominal), Signed(q.difference * unit.per, unit.decimals),
             known ? QString::number(q.uncertainty * unit.per, 'g', 3)
                         .replace(QStringLiteral("inf"), kDash)
                   : kDash,
             q.tolerance ? shown(*q.tolerance) : kDash, VerdictText(q.verdict)});
    }
    // NoTolerance replaces OverallVerdictText with a fixed sentence.
    const QString overall = comparison.overall == NominalVerdict::NoTolerance
                                ? QStringLiteral("no tolerance is given, so there is no verdict")
                                : QString::fromStdString(OverallVerdictText(comparison));
    const QString summary = QStringLiteral(
                                "Against the nominal: %1. The tensor is about the centre of "
                                "gravity in the measuring frame; its off-diagonal elements are "
                                "\u2212P, P = \u222B xy dm. Verdicts with k = 2: within when "
                                "|d| + 2u \u2264 t, outside when |d| \u2212 2u > t.")
                                .arg(overall);
    return {{NumbersBlock::Kind::Heading, {}, {}, QStringLiteral("Compared with the CAD nominal")},
            std::move(table),
            {NumbersBlock::Kind::Paragraph, {}, {}, summary}};
}

QString NominalComparisonHtml(const HeadNumbers& numbers, const HeadNominal& nominal,
                              const InputUncertainties& inputs, const DisplayUnits& units)
{
    return BlocksHtml(NominalComparisonBlocks(numbers, nominal, inputs, units));
}

} // namespace orv::ui
