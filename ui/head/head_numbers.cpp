#include "ui/head/head_numbers.h"

#include "inertia/assessment.h"

#include <QStringList>

#include <cmath>

namespace orv::ui {
namespace {

QString Number(double value, int decimals)
{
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
    return QStringLiteral(" \u00B1 ") + QString::number(*u, 'g', 3);
}

class Sheet {
public:
    explicit Sheet(const HeadNumbers& n)
        : m_n(n)
    {
    }

    std::optional<double> ResultU(int k) const
    {
        return m_n.resultUncertainties ? std::optional<double>((*m_n.resultUncertainties)[k])
                                       : std::nullopt;
    }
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

Sheet Build(const HeadNumbers& n)
{
    Sheet sheet(n);
    const EllipsoidGeometry& g = n.outcome.Geometry;
    const QString kgcm2 = QStringLiteral("kg\u00B7cm\u00B2");
    const char* names[3] = {"x", "y", "z"};

    sheet.Heading(
        QStringLiteral("Head %1: %2")
            .arg(QString::fromStdString(n.club.ClubNo), QString::fromStdString(n.club.ClubName)));

    sheet.Heading(QStringLiteral("Inertia tensor about the centre of gravity (%1)").arg(kgcm2));
    std::vector<QStringList> rows;
    for (int i = 0; i < 3; ++i) {
        QStringList row{QString::fromLatin1(names[i])};
        for (int j = 0; j < 3; ++j)
            row << Number(g.tensor[i][j], 4)
                       + PlusMinus(sheet.GeometryU(kGeometryTensor + 3 * i + j));
        rows.push_back(row);
    }
    sheet.Table({QString(), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, rows);
    const Vector3 p = ProductsOfInertia(g);
    sheet.Paragraph(QStringLiteral("Products of inertia, P = \u222B xy dm = \u2212T: Pxy %1, "
                                   "Pyz %2, Pzx %3 %4.")
                        .arg(Number(p[0], 4), Number(p[1], 4), Number(p[2], 4), kgcm2));

    sheet.Heading(
        QStringLiteral("Principal axes (moments in %1, radii of gyration in cm)").arg(kgcm2));
    rows.clear();
    const char* results[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        // Signed alike for every head, so that heads compare; Ths and Phs
        // stay as stored.
        const Vector3 a = ComparableDirection(g.principalAxes[i]);
        rows.push_back(
            {QString::fromLatin1(results[i]),
             Number(g.principalMoments[i], 4) + PlusMinus(sheet.ResultU(i)),
             QStringLiteral("(%1, %2, %3)").arg(Number(a[0], 3), Number(a[1], 3), Number(a[2], 3)),
             Number(g.ths[i], 2) + PlusMinus(sheet.ResultU(3 + i)),
             Number(g.phs[i], 2) + PlusMinus(sheet.ResultU(6 + i)),
             Number(g.radiiOfGyration[i], 3) + PlusMinus(sheet.GeometryU(kGeometryRadii + i))});
    }
    sheet.Table({QString(), QStringLiteral("Moment"), QStringLiteral("Unit axis (x, y, z)"),
                 QStringLiteral("Ths (\u00B0)"), QStringLiteral("Phs (\u00B0)"),
                 QStringLiteral("Radius")},
                rows);

    sheet.Heading(QStringLiteral("Equivalent ellipsoid"));
    rows.clear();
    rows.push_back({QStringLiteral("Semi-axes (mm)"),
                    Number(g.semiAxes[0], 2) + PlusMinus(sheet.GeometryU(kGeometrySemiAxes)),
                    Number(g.semiAxes[1], 2) + PlusMinus(sheet.GeometryU(kGeometrySemiAxes + 1)),
                    Number(g.semiAxes[2], 2) + PlusMinus(sheet.GeometryU(kGeometrySemiAxes + 2))});
    rows.push_back(
        {QStringLiteral("Report's a, b, c (cm)"),
         Number(g.reportSemiAxes[0], 3) + PlusMinus(sheet.GeometryU(kGeometryReportAxes)),
         Number(g.reportSemiAxes[1], 3) + PlusMinus(sheet.GeometryU(kGeometryReportAxes + 1)),
         Number(g.reportSemiAxes[2], 3) + PlusMinus(sheet.GeometryU(kGeometryReportAxes + 2))});
    sheet.Table({}, rows);
    sheet.Paragraph(QStringLiteral("Volume %1 cc%2. Izc' %3 %4%5 at the lie angle of %6\u00B0.")
                        .arg(Number(g.equivalentVolume, 2),
                             PlusMinus(sheet.GeometryU(kGeometryVolume)), Number(g.izcPrime, 4),
                             kgcm2, PlusMinus(sheet.ResultU(12)),
                             QString::number(n.club.LieAngle)));

    sheet.Heading(QStringLiteral("Driver rules (woods only), frame %1")
                      .arg(QString::fromStdString(FrameName(n.rules.frame))));
    const RuleCheck& m = n.rules.moment;
    const RuleCheck& v = n.rules.volume;
    const auto u = [&](double value) {
        return n.resultUncertainties ? PlusMinus(value) : QString();
    };
    sheet.Table({QString(), QStringLiteral("Value"), QStringLiteral("Limit"),
                 QStringLiteral("Margin"), QStringLiteral("Verdict")},
                {{QStringLiteral("Izc' at a 60\u00B0 lie (%1)").arg(kgcm2),
                  Number(m.value, 4) + u(m.uncertainty), Number(m.limit, 1),
                  QStringLiteral("%1 g\u00B7cm\u00B2").arg(Number(n.rules.MarginAt60(), 0)),
                  QString::fromLatin1(VerdictWords(m.verdict))},
                 {QStringLiteral("Volume (cc)"), Number(v.value, 1) + u(v.uncertainty),
                  Number(v.limit, 0), QStringLiteral("%1 cc").arg(Number(v.limit - v.value, 1)),
                  QString::fromLatin1(VerdictWords(v.verdict))}});
    if (!m.reason.empty())
        sheet.Paragraph(
            QStringLiteral("The moment is not judged: %1.").arg(QString::fromStdString(m.reason)));

    sheet.Heading(QStringLiteral("Findings"));
    if (n.outcome.Findings.empty())
        sheet.Paragraph(QStringLiteral("None: the readings can be a rigid body's."));
    for (const Finding& finding : n.outcome.Findings)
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
    const bool known = AnyKnown(uncertainties);
    Assessment assessment = Assess(entered, uncertainties,
                                   {.hints = true,
                                    .rules = true,
                                    .resultUncertainties = known,
                                    .geometryUncertainties = known,
                                    .frame = frame,
                                    .headType = type});
    return {std::move(assessment.club),
            std::move(assessment.ellipsoid),
            *assessment.rules,
            std::move(assessment.hints),
            assessment.resultUncertainties,
            std::move(assessment.geometryUncertainties)};
}

QString ComparisonHtml(const HeadNumbers& head, const HeadNumbers& other)
{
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
        int decimals;
    };
    const QString kgcm2 = QStringLiteral(" (kg\u00B7cm\u00B2)");
    const Row rows[] = {
        {QStringLiteral("I1") + kgcm2,
         [](const HeadNumbers& n) { return n.outcome.Geometry.principalMoments[0]; }, 4},
        {QStringLiteral("I2") + kgcm2,
         [](const HeadNumbers& n) { return n.outcome.Geometry.principalMoments[1]; }, 4},
        {QStringLiteral("I3") + kgcm2,
         [](const HeadNumbers& n) { return n.outcome.Geometry.principalMoments[2]; }, 4},
        {QStringLiteral("Izc' at a 60\u00B0 lie") + kgcm2,
         [](const HeadNumbers& n) { return n.rules.moment.value; }, 4},
        {QStringLiteral("Mass (g)"),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.Mass); }, 2},
        {QStringLiteral("CM_x (mm)"),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMx); }, 2},
        {QStringLiteral("CM_y (mm)"),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMy); }, 2},
        {QStringLiteral("CM_z (mm)"),
         [](const HeadNumbers& n) { return static_cast<double>(n.club.CMz); }, 2},
    };
    std::vector<QStringList> cells;
    for (const Row& row : rows) {
        const double a = row.value(head);
        const double b = row.value(other);
        const QString sign = b - a > 0 ? QStringLiteral("+") : QString();
        cells.push_back({row.name, Number(a, row.decimals), Number(b, row.decimals),
                         sign + Number(b - a, row.decimals)});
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

std::vector<NumbersBlock> NumbersBlocks(const HeadNumbers& numbers)
{
    return Build(numbers).m_blocks;
}

QString NumbersHtml(const HeadNumbers& numbers) { return BlocksHtml(Build(numbers).m_blocks); }

QString NumbersText(const HeadNumbers& numbers) { return Text(Build(numbers).m_blocks).trimmed(); }

} // namespace orv::ui
