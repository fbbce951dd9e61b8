#include "ui/head/nominal_numbers.h"

#include <QStringList>

#include <cmath>

namespace orv::ui {
namespace {

const QString kDash = QStringLiteral("\u2014");

QString Number(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : kDash;
}

QString Signed(double value, int decimals)
{
    const QString text = Number(value, decimals);
    return value > 0 ? u'+' + text : text;
}

struct QuantityLabel {
    const char* name;
    const char* unit;
    int decimals;
};

// Names and units in the order of NominalQuantity.
constexpr QuantityLabel kLabels[kNominalQuantities] = {{"Mass", "g", 2},
                                                       {"CM_x", "mm", 2},
                                                       {"CM_y", "mm", 2},
                                                       {"CM_z", "mm", 2},
                                                       {"Txx", "kg\u00B7cm\u00B2", 4},
                                                       {"Tyy", "kg\u00B7cm\u00B2", 4},
                                                       {"Tzz", "kg\u00B7cm\u00B2", 4},
                                                       {"Txy", "kg\u00B7cm\u00B2", 4},
                                                       {"Tyz", "kg\u00B7cm\u00B2", 4},
                                                       {"Tzx", "kg\u00B7cm\u00B2", 4}};

QString VerdictText(NominalVerdict verdict)
{
    const char* name = NominalVerdictName(verdict);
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
                                                  const InputUncertainties& inputs)
{
    const NominalComparison comparison = CompareNumbers(numbers, nominal, inputs);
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
        const QuantityLabel& label = kLabels[static_cast<std::size_t>(q.quantity)];
        table.rows.push_back(
            {QStringLiteral("%1 (%2)").arg(QString::fromLatin1(label.name),
                                           QString::fromUtf8(label.unit)),
             Number(q.measured, label.decimals), Number(q.nominal, label.decimals),
             Signed(q.difference, label.decimals),
             known ? QString::number(q.uncertainty, 'g', 3).replace(QStringLiteral("inf"), kDash)
                   : kDash,
             q.tolerance ? Number(*q.tolerance, label.decimals) : kDash, VerdictText(q.verdict)});
    }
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
                              const InputUncertainties& inputs)
{
    return BlocksHtml(NominalComparisonBlocks(numbers, nominal, inputs));
}

} // namespace orv::ui
