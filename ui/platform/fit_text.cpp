// The verdict takes the set-up with the largest |w| when it is flagged, the
// chi-square test over every set-up when none is: a single blunder is named
// where it lies, and readings that disagree without one culprit still say
// so. Statistics get three or four digits; moments keep eight, as the
// readings' table does.
#include "ui/platform/fit_text.h"

#include "inertia/tensor_fit.h"
#include "ui/platform/readings_text.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// The chi-square test's level: the same as each set-up's (alpha = 0.1 %).
constexpr double kAgreementP = 0.001;

// Decodes names and refusal messages from the fit as UTF-8.
QString Name(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives the set-up's direction as its three components, each with three digits, separated by
// commas.
QString Direction(const orv::Direction& n)
{
    return QStringLiteral("%1, %2, %3")
        .arg(PlainNumber(n[0], 3), PlainNumber(n[1], 3), PlainNumber(n[2], 3));
}

// Gives an em dash when there is no value, an infinity sign when the value is infinite, and
// otherwise the value times `per`: the unit factor for moments, or 1 for the dimensionless w.
QString Optional(const std::optional<double>& value, double per, int digits)
{
    if (!value)
        return QStringLiteral("\u2014");
    return std::isinf(*value) ? QStringLiteral("\u221E") : PlainNumber(*value * per, digits);
}

// Checks run in order: no degrees of freedom first, then no weights, because the chi-square
// statistic means nothing in either case. Only after both does the text give the statistic, its
// ratio and p.
QString Verdict(const TensorFit& fit, std::span<const SetUpObservation> observations)
{
    if (fit.dof == 0)
        return QStringLiteral("Six set-ups determine the tensor with nothing left over: no "
                              "reading is checked by the others.");
    if (!fit.weighted)
        return QStringLiteral("The residuals cannot be judged: a set-up has no uncertainty (give "
                              "the instrument's for a moment, or read every set-up twice or "
                              "more).");
    // For chi2 = 6.1 with 4 degrees of freedom the ratio is 1.525. A fit without p prints p as 0.
    QString text = QStringLiteral("\u03C7\u00B2/\u03BD = %1/%2 = %3, p = %4: ")
                       .arg(PlainNumber(fit.chi2, 3))
                       .arg(fit.dof)
                       .arg(PlainNumber(fit.chi2 / static_cast<double>(fit.dof), 3),
                            PlainNumber(fit.p.value_or(0), 3));
    std::vector<std::size_t> flagged;
    for (std::size_t k = 0; k < fit.setUps.size(); ++k)
        if (fit.setUps[k].flag == SetUpFlag::Outlier)
            flagged.push_back(k);
    // Sorts by |w|, largest first, so the worst set-up is named first.
    std::ranges::sort(flagged, std::greater<>(),
                      [&fit](std::size_t k) { return std::fabs(*fit.setUps[k].w); });
    if (!flagged.empty()) {
        QStringList parts;
        for (std::size_t k : flagged)
            parts << QStringLiteral("set-up %1 disagrees by %2 u")
                         .arg(Name(observations[k].name))
                         .arg(std::fabs(*fit.setUps[k].w), 0, 'f', 1);
        text += parts.join(QStringLiteral(", "));
    } else if (fit.p && *fit.p < kAgreementP) {
        text += QStringLiteral("the readings disagree with one rigid body, though no one set-up "
                               "stands out");
    } else {
        text += QStringLiteral("the readings agree with one rigid body");
    }
    // Untestable set-ups are named after whichever verdict was given, because no other reading
    // checks them.
    QStringList untestable;
    for (std::size_t k = 0; k < fit.setUps.size(); ++k)
        if (fit.setUps[k].flag == SetUpFlag::Untestable)
            untestable << Name(observations[k].name);
    if (!untestable.isEmpty())
        text += QStringLiteral("; the others cannot test %1").arg(untestable.join(u", "));
    return text + u'.';
}

} // namespace

// True when any row was flagged as an outlier.
bool FitTable::AnyOutlier() const { return std::ranges::find(outliers, true) != outliers.end(); }

QString FitHeading() { return QStringLiteral("Fit of the set-ups"); }

std::optional<FitTable> FitRows(const HeadReadings& readings, std::span<const SetUp> fixture,
                                const InputUncertainties& instrument, const DisplayUnits& units)
{
    // Readings that need no fit get no table. A refusal at either stage below gives a table with
    // no rows, whose summary says why.
    if (!NeedsFit(readings))
        return std::nullopt;
    FitTable table;
    auto observed = ObservationsOf(readings, fixture, instrument);
    if (const auto* refusal = std::get_if<FitRefusal>(&observed)) {
        table.summary = Name(refusal->why);
        return table;
    }
    const auto& observations = std::get<std::vector<SetUpObservation>>(observed);
    const FitOutcome outcome = FitTensor(observations);
    if (const auto* refusal = std::get_if<FitRefusal>(&outcome)) {
        table.summary = Name(refusal->why);
        return table;
    }
    const TensorFit& fit = std::get<TensorFit>(outcome);
    // Every moment column uses the unit chosen for Ixx readings; unit.per converts a stored moment
    // into it.
    const ShownIn unit = ReadingUnit(ReadQuantity::Ixx, units);
    const auto moment = [&unit](const QString& name) {
        return QStringLiteral("%1 (%2)").arg(name, unit.name);
    };
    table.header = {QStringLiteral("Set-up"),         QStringLiteral("Direction"),
                    moment(QStringLiteral("Taken")),  moment(QStringLiteral("u")),
                    moment(QStringLiteral("Fitted")), moment(QStringLiteral("Residual")),
                    QStringLiteral("Redundancy"),     QStringLiteral("w"),
                    moment(QStringLiteral("MDB")),    QStringLiteral("Flag")};
    for (std::size_t k = 0; k < observations.size(); ++k) {
        const SetUpObservation& o = observations[k];
        const SetUpResidual& r = fit.setUps[k];
        const bool outlier = r.flag == SetUpFlag::Outlier;
        // Taken and fitted moments keep eight digits and the rest keep three. A u of zero shows as
        // a dash. The MDB is a moment and takes the unit factor, while w is scaled by 1.
        table.rows.push_back(
            {Name(o.name), Direction(o.direction), PlainNumber(o.taken * unit.per, 8),
             o.u > 0 ? PlainNumber(o.u * unit.per, 3) : QStringLiteral("\u2014"),
             PlainNumber(r.fitted * unit.per, 8), PlainNumber(r.residual * unit.per, 3),
             PlainNumber(r.redundancy, 3), Optional(r.w, 1, 3), Optional(r.mdb, unit.per, 3),
             (outlier ? QStringLiteral("\u26A0 ") : QString()) + Name(SetUpFlagName(r.flag))});
        // outliers stays parallel to rows, with one entry per set-up.
        table.outliers.push_back(outlier);
    }
    table.summary = Verdict(fit, observations);
    return table;
}

} // namespace orv::ui
