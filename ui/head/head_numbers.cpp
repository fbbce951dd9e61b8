/*
 * Turns a head's computed numbers into blocks of headings, paragraphs and tables, and renders
 * those blocks as HTML for the head window or as tab-separated text for the clipboard.
 * ComputeHeadNumbers runs the assessment and DecideBy judges its rules again by a decision rule.
 * Build lays out one head's sheet, ComparisonHtml a table of two heads, and FitBlocks the tensor
 * fit over a head's readings. Every number passes through a ShownUnit, which scales the stored
 * value and adjusts its decimals so that the shown unit keeps the stored unit's precision.
 */
#include "ui/head/head_numbers.h"

#include "inertia/assessment.h"
#include "ui/platform/fit_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

QString Number(double value, int decimals)
{
    // NaN and infinities are shown as an em dash, not as digits.
    if (!std::isfinite(value))
        return QStringLiteral("\u2014");
    return QString::number(value, 'f', decimals);
}

// "± 0.0123", "± —" where there is no derivative, nothing without
// uncertainties.
QString PlusMinus(const std::optional<double>& u)
{
    if (!u)
        return {};
    if (!std::isfinite(*u))
        return QStringLiteral(" \u00B1 \u2014");
    // Three significant digits: 0.012345 gives "± 0.0123".
    return QStringLiteral(" \u00B1 ") + QString::number(*u, 'g', 3);
}

// The decimals that keep, in a unit `per` times the stored one, what
// `decimals` keep in the stored unit.
int DecimalsFor(int decimals, double per)
{
    // Each power of ten in per moves the decimals by one. With decimals 2: per 10 gives 1, per 0.1
    // gives 3, per 1000 gives 0 (held at zero), and per 2.2 gives 2, since floor(log10 2.2) is 0.
    // per must be above zero for the log to be defined.
    return std::max(0, decimals - static_cast<int>(std::floor(std::log10(per))));
}

// Collects blocks in the order they are added. It holds a reference to the numbers, so those must
// outlive it. Build's callers take m_blocks at once.
class Sheet {
public:
    explicit Sheet(const HeadNumbers& n)
        : m_n(n)
    {
    }

    // As Build indexes them: 0 to 2 are the X, Y, Z moments, 3 to 5 Ths, 6 to 8 Phs, and 12 is
    // Izc'. Without result uncertainties every lookup is empty, so no ± is shown.
    std::optional<double> ResultU(int k) const
    {
        return m_n.resultUncertainties ? std::optional<double>((*m_n.resultUncertainties)[k])
                                       : std::nullopt;
    }
    // Indexed from the kGeometry offsets. Empty without geometry uncertainties.
    std::optional<double> GeometryU(std::size_t k) const
    {
        return m_n.geometryUncertainties ? std::optional<double>((*m_n.geometryUncertainties)[k])
                                         : std::nullopt;
    }

    void Heading(const QString& text)
    {
        m_blocks.push_back({NumbersBlock::Kind::Heading, {}, {}, text});
    }
    void Table(const QStringList& header, const std::vector<QStringList>& rows)
    {
        m_blocks.push_back({NumbersBlock::Kind::Table, header, rows, {}});
    }
    void Paragraph(const QString& text)
    {
        m_blocks.push_back({NumbersBlock::Kind::Paragraph, {}, {}, text});
    }

    std::vector<NumbersBlock> m_blocks;

private:
    const HeadNumbers& m_n;
};

QString Text(const std::vector<NumbersBlock>& blocks)
{
    QString text;
    for (const NumbersBlock& block : blocks) {
        switch (block.kind) {
        case NumbersBlock::Kind::Heading:
            // A heading stands between blank lines: "Findings" gives "\nFindings\n". NumbersText
            // trims the first newline.
            text += QStringLiteral("\n") + block.text + QStringLiteral("\n");
            break;
        case NumbersBlock::Kind::Paragraph:
            text += block.text + u'\n';
            break;
        case NumbersBlock::Kind::Table:
            if (!block.header.isEmpty())
                text += block.header.join(u'\t') + u'\n';
            for (const QStringList& row : block.rows)
                text += row.join(u'\t') + u'\n';
            break;
        }
    }
    return text;
}

// "Lot L-17, serial S-0042, measured at 2026-03-14T09:30:00Z."; "No lot,
// serial S-1." for a head of no lot.
QString LotText(const HeadLot& lot)
{
    QString text = lot.lot.empty() ? QStringLiteral("No lot")
                                   : QStringLiteral("Lot %1").arg(QString::fromStdString(lot.lot));
    if (!lot.serial.empty())
        text += QStringLiteral(", serial %1").arg(QString::fromStdString(lot.serial));
    if (!lot.measuredAt.empty())
        text += QStringLiteral(", measured at %1").arg(QString::fromStdString(lot.measuredAt));
    return text + u'.';
}

// Sections in order: the head's title and lot, the tensor, the principal axes, the equivalent
// ellipsoid, the driver rules and the findings. Moments are based on 4 decimals, millimetres on 2
// and centimetres on 3, before DecimalsFor adjusts them for the units shown.
Sheet Build(const HeadNumbers& n, const DisplayUnits& units)
{
    Sheet sheet(n);
    const EllipsoidGeometry& g = n.outcome.Geometry;
    const ShownUnit moment = MomentShown(units, 4);
    const ShownUnit mm = MmShown(units, 2);
    const ShownUnit cm = CmShown(units, 3);
    const auto inUnit = [](const ShownUnit& unit, double value) {
        return Number(value * unit.per, unit.decimals);
    };
    const auto uInUnit = [](const ShownUnit& unit, const std::optional<double>& u) {
        return PlusMinus(u ? std::optional<double>(*u * unit.per) : std::nullopt);
    };
    const char* names[3] = {"x", "y", "z"};

    sheet.Heading(
        QStringLiteral("Head %1: %2")
            .arg(QString::fromStdString(n.club.ClubNo), QString::fromStdString(n.club.ClubName)));
    if (!n.lot.Empty())
        sheet.Paragraph(LotText(n.lot));

    sheet.Heading(
        QStringLiteral("Inertia tensor about the centre of gravity (%1)").arg(moment.name));
    std::vector<QStringList> rows;
    for (int i = 0; i < 3; ++i) {
        QStringList row{QString::fromLatin1(names[i])};
        // Row-major uncertainty index: row y (i = 1), column z (j = 2) reads kGeometryTensor + 5.
        for (int j = 0; j < 3; ++j)
            row << inUnit(moment, g.tensor[i][j])
                       + uInUnit(moment, sheet.GeometryU(kGeometryTensor + 3 * i + j));
        rows.push_back(row);
    }
    sheet.Table({QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, rows);
    const Vector3 p = ProductsOfInertia(g);
    // The products are given without uncertainties.
    sheet.Paragraph(
        QStringLiteral("Products of inertia, P = \u222B xy dm = \u2212T: Pxy %1, "
                       "Pyz %2, Pzx %3 %4.")
            .arg(inUnit(moment, p[0]), inUnit(moment, p[1]), inUnit(moment, p[2]), moment.name));

    sheet.Heading(QStringLiteral("Principal axes (moments in %1, radii of gyration in %2)")
                      .arg(moment.name, cm.name));
    rows.clear();
    const char* results[3] = {"X", "Y", "Z"};
    // Ordered and signed alike for every head, so that heads compare; Ths
    // and Phs stay as stored, named by the stored result they belong to.
    for (const ComparableAxis& axis : ComparableAxes(g)) {
        // axis.index is the stored result's index, not the row's position, so the moment's, Ths's
        // and Phs's uncertainties and the Ths and Phs values are looked up by it.
        const std::size_t i = axis.index;
        const Vector3& a = axis.direction;
        rows.push_back(
            {QString::fromLatin1(results[i]),
             inUnit(moment, axis.moment) + uInUnit(moment, sheet.ResultU(static_cast<int>(i))),
             QStringLiteral("(%1, %2, %3)").arg(Number(a[0], 3), Number(a[1], 3), Number(a[2], 3)),
             Number(g.ths[i], 2) + PlusMinus(sheet.ResultU(3 + static_cast<int>(i))),
             Number(g.phs[i], 2) + PlusMinus(sheet.ResultU(6 + static_cast<int>(i))),
             inUnit(cm, g.radiiOfGyration[i]) + uInUnit(cm, sheet.GeometryU(kGeometryRadii + i))});
    }
    sheet.Table({QString(), QStringLiteral("Moment"), QStringLiteral("Unit axis (x, y, z)"),
                 QStringLiteral("Ths (\u00B0)"), QStringLiteral("Phs (\u00B0)"),
                 QStringLiteral("Radius")},
                rows);

    sheet.Heading(QStringLiteral("Equivalent ellipsoid"));
    rows.clear();
    // Two rows under no header: the semi-axes in the shown length unit, and the report's a, b, c
    // in the unit shown for centimetres.
    QStringList semiAxes{QStringLiteral("Semi-axes (%1)").arg(mm.name)};
    QStringList reportAxes{QStringLiteral("Report's a, b, c (%1)").arg(cm.name)};
    for (std::size_t k = 0; k < 3; ++k) {
        semiAxes << inUnit(mm, g.semiAxes[k]) + uInUnit(mm, sheet.GeometryU(kGeometrySemiAxes + k));
        reportAxes << inUnit(cm, g.reportSemiAxes[k])
                          + uInUnit(cm, sheet.GeometryU(kGeometryReportAxes + k));
    }
    rows.push_back(semiAxes);
    rows.push_back(reportAxes);
    sheet.Table({}, rows);
    // The volume stays in cc with 2 decimals. The lie angle is printed as stored, with
    // QString::number's default format.
    sheet.Paragraph(QStringLiteral("Volume %1 cc%2. Izc' %3 %4%5 at the lie angle of %6\u00B0.")
                        .arg(Number(g.equivalentVolume, 2),
                             PlusMinus(sheet.GeometryU(kGeometryVolume)),
                             inUnit(moment, g.izcPrime), moment.name,
                             uInUnit(moment, sheet.ResultU(12)), QString::number(n.club.LieAngle)));

    sheet.Heading(QStringLiteral("Driver rules (woods only), frame %1")
                      .arg(QString::fromStdString(FrameName(n.rules.frame))));
    const RuleCheck& m = n.rules.moment;
    const RuleCheck& v = n.rules.volume;
    // The ± appears only when result uncertainties exist. The value passed in must already be in
    // the unit shown, hence m.uncertainty * moment.per below.
    const auto u = [&](double value) {
        return n.resultUncertainties ? PlusMinus(value) : QString();
    };
    // The margin stays in g-cm^2, the rule's own unit.
    sheet.Table({QString(), QStringLiteral("Value"), QStringLiteral("Limit"),
                 QStringLiteral("Margin"), QStringLiteral("Verdict")},
                {{QStringLiteral("Izc' at a 60\u00B0 lie (%1)").arg(moment.name),
                  inUnit(moment, m.value) + u(m.uncertainty * moment.per),
                  inUnit(MomentShown(units, 1), m.limit),
                  QStringLiteral("%1 g\u00B7cm\u00B2").arg(Number(n.rules.MarginAt60(), 0)),
                  QString::fromLatin1(VerdictWords(m.verdict))},
                 {QStringLiteral("Volume (cc)"), Number(v.value, 1) + u(v.uncertainty),
                  Number(v.limit, 0), QStringLiteral("%1 cc").arg(Number(v.limit - v.value, 1)),
                  QString::fromLatin1(VerdictWords(v.verdict))}});
    if (!m.reason.empty())
        sheet.Paragraph(
            QStringLiteral("The moment is not judged: %1.").arg(QString::fromStdString(m.reason)));
    sheet.Paragraph(QString::fromStdString(DecisionRuleWords(n.decision)));

    sheet.Heading(QStringLiteral("Findings"));
    // The "None" paragraph is added only when the outcome has no findings. The finding paragraphs
    // come from FindingsInUnits.
    if (n.outcome.Findings.empty())
        sheet.Paragraph(QStringLiteral("None: the readings can be a rigid body's."));
    // The same findings as the notes give, their numbers in the units shown.
    for (const Finding& finding : FindingsInUnits(n.club, n.outcome.Geometry, units))
        sheet.Paragraph(QString::fromStdString(finding.text));
    for (const RepairHint& hint : n.hints)
        sheet.Paragraph(QString::fromStdString(hint.text));
    return sheet;
}

} // namespace

HeadNumbers ComputeHeadNumbers(const ClubMeasurements& entered,
                               const InputUncertainties& uncertainties, const MeasuringFrame& frame,
                               HeadType type)
{
    // Uncertainties are carried through the assessment only if any input uncertainty is known.
    // Hints and rules are always asked for, so the rules are dereferenced below.
    const bool known = AnyKnown(uncertainties);
    Assessment assessment = Assess(entered, uncertainties,
                                   {.hints = true,
                                    .rules = true,
                                    .resultUncertainties = known,
                                    .geometryUncertainties = known,
                                    .frame = frame,
                                    .headType = type});
    // The lot and the decision rule start empty. The caller fills the lot, and DecideBy fills the
    // decision.
    return {std::move(assessment.club),
            std::move(assessment.ellipsoid),
            *assessment.rules,
            std::move(assessment.hints),
            assessment.resultUncertainties,
            std::move(assessment.geometryUncertainties),
            HeadLot{},
            DecisionRule{}};
}

void DecideBy(HeadNumbers& numbers, const DecisionRule& rule)
{
    // The rule is applied to the rules as they stand, then recorded, so Build's paragraph names
    // it.
    numbers.rules = DecidedBy(rule, numbers.rules);
    numbers.decision = rule;
}

QString ComparisonHtml(const HeadNumbers& head, const HeadNumbers& other, const DisplayUnits& units)
{
    // This sheet is used only for its block helpers and builds nothing about the head itself.
    Sheet sheet(head);
    const auto title = [](const HeadNumbers& n) {
        return QStringLiteral("%1 %2")
            .arg(QString::fromStdString(n.club.ClubNo), QString::fromStdString(n.club.ClubName))
            .trimmed();
    };
    sheet.Heading(QStringLiteral("Compared with head %1").arg(title(other)));
    struct Row {
        QString name;
        double (*value)(const HeadNumbers&);
        ShownUnit unit;
    };
    const ShownUnit moment = MomentShown(units, 4);
    const ShownUnit mm = MmShown(units, 2);
    const auto in = [](const ShownUnit& unit) { return QStringLiteral(" (%1)").arg(unit.name); };
    // I1 to I3 take ComparableAxes' order, so each head's first moment comes from the same place
    // in the same ordering. The mass and the CM columns are converted from the stored club values.
    const Row rows[] = {
        {QStringLiteral("I1") + in(moment),
         [](const HeadNumbers& n) { return ComparableAxes(n.outcome.Geometry)[0].moment; }, moment},
        {QStringLiteral("I2") + in(moment),
         [](const HeadNumbers& n) { return ComparableAxes(n.outcome.Geometry)[1].moment; }, moment},
        {QStringLiteral("I3") + in(moment),
         [](const HeadNumbers& n) { return ComparableAxes(n.outcome.Geometry)[2].moment; }, moment},
        {QStringLiteral("Izc' at a 60\u00B0 lie") + in(moment),
         [](const HeadNumbers& n) { return n.rules.moment.value; }, moment},
        {QStringLiteral("Mass") + in(MassShown(units, 2)),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.Mass); },
         MassShown(units, 2)},
        {QStringLiteral("CM_x") + in(mm),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMx); }, mm},
        {QStringLiteral("CM_y") + in(mm),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMy); }, mm},
        {QStringLiteral("CM_z") + in(mm),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMz); }, mm},
    };
    std::vector<QStringList> cells;
    for (const Row& row : rows) {
        const double a = row.value(head) * row.unit.per;
        const double b = row.value(other) * row.unit.per;
        const int decimals = row.unit.decimals;
        // The difference is the other head minus this one, in the unit shown. 1.20 against 1.25
        // gives "+0.05". A negative difference keeps its own minus from Number, and zero has no
        // sign.
        const QString sign = b - a > 0 ? QStringLiteral("+") : QString();
        cells.push_back(
            {row.name, Number(a, decimals), Number(b, decimals), sign + Number(b - a, decimals)});
    }
    sheet.Table({QString(), title(head), title(other), QStringLiteral("Difference")}, cells);
    return BlocksHtml(sheet.m_blocks);
}

QString BlocksHtml(const std::vector<NumbersBlock>& blocks)
{
    QString html;
    for (const NumbersBlock& block : blocks) {
        switch (block.kind) {
        case NumbersBlock::Kind::Heading:
            // Every text is HTML-escaped, so names and findings that hold < or & show as typed.
            html += QStringLiteral("<h3>") + block.text.toHtmlEscaped() + QStringLiteral("</h3>");
            break;
        case NumbersBlock::Kind::Paragraph:
            html += QStringLiteral("<p>") + block.text.toHtmlEscaped() + QStringLiteral("</p>");
            break;
        case NumbersBlock::Kind::Table:
            html += QStringLiteral("<table cellspacing=0 cellpadding=2>");
            if (!block.header.isEmpty()) {
                html += QStringLiteral("<tr>");
                for (const QString& cell : block.header)
                    html += QStringLiteral("<th align=right nowrap>") + cell.toHtmlEscaped()
                            + QStringLiteral("</th>");
                html += QStringLiteral("</tr>");
            }
            for (const QStringList& row : block.rows) {
                html += QStringLiteral("<tr>");
                // The first column, a row's name, is left-aligned and the rest are right-aligned.
                // No cell wraps.
                for (int c = 0; c < row.size(); ++c)
                    html += (c == 0 ? QStringLiteral("<td nowrap>")
                                    : QStringLiteral("<td align=right nowrap>"))
                            + row[c].toHtmlEscaped() + QStringLiteral("</td>");
                html += QStringLiteral("</tr>");
            }
            html += QStringLiteral("</table>");
            break;
        }
    }
    return html;
}

std::vector<NumbersBlock> FitBlocks(const HeadReadings& readings, std::span<const SetUp> fixture,
                                    const InputUncertainties& instrument, const DisplayUnits& units)
{
    std::optional<FitTable> fit = FitRows(readings, fixture, instrument, units);
    // No fit gives no blocks at all, not even the heading.
    if (!fit)
        return {};
    std::vector<NumbersBlock> blocks = {{NumbersBlock::Kind::Heading, {}, {}, FitHeading()},
                                        {NumbersBlock::Kind::Paragraph, {}, {}, fit->summary}};
    // The heading and the summary are always present with a fit. The table is added only when the
    // fit has rows.
    if (!fit->rows.empty())
        blocks.push_back(
            {NumbersBlock::Kind::Table, std::move(fit->header), std::move(fit->rows), {}});
    return blocks;
}

std::vector<NumbersBlock> NumbersBlocks(const HeadNumbers& numbers, const DisplayUnits& units)
{
    // Each of these builds a fresh sheet from the numbers, so they always match the numbers and
    // units passed in.
    return Build(numbers, units).m_blocks;
}

QString NumbersHtml(const HeadNumbers& numbers, const DisplayUnits& units)
{
    return BlocksHtml(Build(numbers, units).m_blocks);
}

QString NumbersText(const HeadNumbers& numbers, const DisplayUnits& units)
{
    return Text(Build(numbers, units).m_blocks).trimmed();
}

ShownUnit MomentShown(const DisplayUnits& units, int decimals)
{
    // per is shown units per kg-cm², the stored unit, and the decimals follow it through
    // DecimalsFor.
    const double per = PerKgCm2(units.moment);
    return {per, QString::fromUtf8(MomentUnitSymbol(units.moment)), DecimalsFor(decimals, per)};
}

ShownUnit MmShown(const DisplayUnits& units, int decimals)
{
    const double per = PerMm(units.length);
    return {per, QString::fromLatin1(LengthUnitName(units.length)), DecimalsFor(decimals, per)};
}

ShownUnit CmShown(const DisplayUnits& units, int decimals)
{
    // With millimetres chosen, centimetre quantities stay in cm, unscaled and with the decimals
    // given.
    if (units.length == LengthUnit::Mm)
        return {1, QStringLiteral("cm"), decimals};
    // One stored centimetre is 10 mm, so the factor is ten times the unit's per-millimetre factor.
    const double per = 10 * PerMm(units.length);
    return {per, QString::fromLatin1(LengthUnitName(units.length)), DecimalsFor(decimals, per)};
}

ShownUnit MassShown(const DisplayUnits& units, int decimals)
{
    // per is shown mass units per gram, the stored unit.
    const double per = PerGram(units.mass);
    return {per, QString::fromLatin1(MassUnitName(units.mass)), DecimalsFor(decimals, per)};
}

} // namespace orv::ui
