// Means and values taken keep the digits they were read with (eight
// significant digits): ORV does not know the instrument's last digit, the
// user does. Spreads and uncertainties get three.
#include "ui/platform/readings_text.h"

#include "inertia/readings.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

QString Value(double value) { return PlainNumber(value, 8); }

QString Spread(const ReadingSpread& spread)
{
    // With fewer than two readings there is no spread, so a dash is shown; otherwise three
    // significant digits, so 0.012345 gives "0.0123".
    return spread.n < 2 ? QStringLiteral("\u2014") : QString::number(spread.s, 'g', 3);
}

int OutlierCount(const QuantityReadings& readings)
{
    const auto flagged = [](const std::vector<double>& list) {
        const std::vector<bool> outliers = Outliers(list);
        // The head and the tare lists are tested separately, and their flags are added: one in
        // each gives 2.
        return static_cast<int>(std::ranges::count(outliers, true));
    };
    return flagged(readings.head) + flagged(readings.tare);
}

} // namespace

QString PlainNumber(double value, int digits)
{
    // Rounds through the 'g' text first, so that the fixed form below shows no digits beyond
    // `digits`. For example, 1234.56789 at 3 digits becomes 1230.
    const double rounded = QString::number(value, 'g', digits).toDouble();
    const double size = std::fabs(rounded);
    if (size >= 1e-4 && size < 1e12)
        return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    return QString::number(value, 'g', digits);
}

// Ten digits are more than any instrument reads or any CAD program gives; a
// value left as it was keeps all of its own (StoredNumber).
constexpr int kShownDigits = 10;

QString ShownNumber(double stored, double per) { return PlainNumber(stored * per, kShownDigits); }

std::optional<double> StoredNumber(const QString& text, double per, const QVariant& filled,
                                   std::optional<double> (*read)(const QString&))
{
    // The text is compared exactly with what ShownNumber would show for the filled value. For
    // example, a stored 10 with per 0.5 shows "5", and while the text stays "5", 10 comes back
    // untouched. Typing "6" instead gives 12.
    if (filled.isValid() && text == ShownNumber(filled.toDouble(), per))
        return filled.toDouble();
    const std::optional<double> typed = read(text);
    // Text that `read` cannot parse gives no value.
    if (!typed)
        return std::nullopt;
    return *typed / per;
}

ShownIn ReadingUnit(ReadQuantity quantity, const DisplayUnits& units)
{
    const auto named = [](double per, std::string_view name) {
        return ShownIn{per, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))};
    };
    // Mass is shown in the mass unit, quantities with a tare in the moment unit, and the rest in
    // the length unit.
    if (quantity == ReadQuantity::Mass)
        return named(PerGram(units.mass), MassUnitName(units.mass));
    if (HasTare(quantity))
        return named(PerKgCm2(units.moment), MomentUnitSymbol(units.moment));
    return named(PerMm(units.length), LengthUnitName(units.length));
}

ReadingsTable ReadingsRows(const HeadReadings& readings, const DisplayUnits& units)
{
    ReadingsTable table;
    // A head without readings gives an empty header as well as no rows.
    if (readings.Empty())
        return table;
    table.header = {QStringLiteral("Quantity"), QStringLiteral("n"),
                    QStringLiteral("Mean"),     QStringLiteral("s"),
                    QStringLiteral("Tare n"),   QStringLiteral("Tare mean"),
                    QStringLiteral("Tare s"),   QStringLiteral("Value taken"),
                    QStringLiteral("uA"),       QStringLiteral("Outliers")};
    const auto add = [&table](const QString& name, const QuantityReadings& read,
                              const ShownIn& unit) {
        const ReadingSpread head = SpreadOf(read.head);
        const ReadingSpread tare = SpreadOf(read.tare);
        const std::optional<double> taken = ValueTaken(read);
        const int outliers = OutlierCount(read);
        const auto mean = [&unit](const ReadingSpread& spread) {
            // A list with no readings shows a dash instead of a mean.
            return spread.n > 0 ? Value(spread.mean * unit.per) : QStringLiteral("\u2014");
        };
        const auto spread = [&unit](ReadingSpread scaled) {
            // Only the spread is scaled; n is left alone, so the two-reading rule in Spread still
            // applies.
            scaled.s *= unit.per;
            return Spread(scaled);
        };
        table.rows.push_back(
            {QStringLiteral("%1 (%2)").arg(name, unit.name), QString::number(head.n), mean(head),
             spread(head), QString::number(tare.n), mean(tare), spread(tare),
             taken ? Value(*taken * unit.per) : QStringLiteral("\u2014"),
             QString::number(TypeAUncertainty(read) * unit.per, 'g', 3),
             outliers > 0 ? QStringLiteral("\u26A0 %1").arg(outliers) : QStringLiteral("0")});
    };
    // Quantities come in the order of kAllReadQuantities; any without readings get no row.
    for (ReadQuantity quantity : kAllReadQuantities)
        if (!readings[quantity].Empty())
            add(QLatin1String(ReadQuantityName(quantity).data(),
                              static_cast<qsizetype>(ReadQuantityName(quantity).size())),
                readings[quantity], ReadingUnit(quantity, units));
    // The lab's own set-ups, by name, after the six standard ones.
    for (const auto& [name, read] : readings.otherSetUps)
        if (!read.Empty())
            add(QStringLiteral("set-up ") + QString::fromStdString(name), read,
                ReadingUnit(ReadQuantity::Ixx, units));
    return table;
}

QString ReadingsHtml(const HeadReadings& readings, const DisplayUnits& units)
{
    const ReadingsTable table = ReadingsRows(readings, units);
    // Without rows there is neither a heading nor the outlier note.
    if (table.rows.empty())
        return {};
    QString html = QStringLiteral(
        "<p><b>Readings</b></p><table cellspacing=\"0\" cellpadding=\"2\" border=\"1\"><tr>");
    for (const QString& cell : table.header)
        html += QStringLiteral("<th>") + cell.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const QStringList& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            // An outlier's count stands out.
            html += QStringLiteral("<td>")
                    + (cell.startsWith(u'\u26A0')
                           ? QStringLiteral("<b>") + cell.toHtmlEscaped() + QStringLiteral("</b>")
                           : cell.toHtmlEscaped())
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    // The outlier test's note follows every non-empty table.
    return html + QStringLiteral("</table><p>") + OutlierTestNote().toHtmlEscaped()
           + QStringLiteral("</p>");
}

QString OutlierTestName()
{
    return QString::fromUtf8(kOutlierTestName.data(),
                             static_cast<qsizetype>(kOutlierTestName.size()));
}

QString OutlierTestNote()
{
    return QStringLiteral("Outliers: ") + OutlierTestName()
           + QStringLiteral(", at most one reading of a set; a reading that stands out is kept.");
}

QString ReadingsMark(const HeadReadings& readings)
{
    QStringList parts;
    for (ReadQuantity quantity : kAllReadQuantities) {
        // Only head readings are counted; tare readings add nothing to the mark. For example:
        // "Readings: 5 of Mass, 3 of d1".
        const std::size_t n = readings[quantity].head.size();
        if (n > 0)
            parts << QStringLiteral("%1 of %2")
                         .arg(n)
                         .arg(QLatin1String(
                             ReadQuantityName(quantity).data(),
                             static_cast<qsizetype>(ReadQuantityName(quantity).size())));
    }
    // A head read on the fixture's own set-ups alone has readings too.
    for (const auto& [name, read] : readings.otherSetUps)
        if (!read.head.empty())
            parts << QStringLiteral("%1 of %2")
                         .arg(read.head.size())
                         .arg(QString::fromStdString(name));
    // With no readings at all the mark is empty, not "Readings: ".
    return parts.isEmpty() ? QString()
                           : QStringLiteral("Readings: ") + parts.join(QStringLiteral(", "));
}

QString CalibrationText(const std::optional<CalibrationCheck>& check,
                        const InputUncertainties& instrument, const DisplayUnits& units)
{
    // Without a reference body there is no line.
    if (!check)
        return {};
    const std::optional<CalibrationVerdict> verdict = JudgeCalibration(*check, instrument);
    // The certificate and its measurement are shown in the unit ReadingUnit gives Ixx.
    const ShownIn unit = ReadingUnit(ReadQuantity::Ixx, units);
    const QString reference = QStringLiteral("Calibration: reference %1 \u00B1 %2 %3")
                                  .arg(Value(check->certificate * unit.per),
                                       PlainNumber(check->certificateUncertainty * unit.per, 3),
                                       unit.name);
    // No verdict means the reference body was not measured, so only the certificate is shown.
    if (!verdict)
        return reference + QStringLiteral(", not measured");
    return reference
           + QStringLiteral(", measured %1 (uA %2), deviation %3, %4 2u = %5")
                 .arg(Value(verdict->valueTaken * unit.per),
                      PlainNumber(verdict->typeA * unit.per, 3),
                      (verdict->deviation >= 0 ? QStringLiteral("+") : QString())
                          + PlainNumber(verdict->deviation * unit.per, 4),
                      verdict->within ? QStringLiteral("within") : QStringLiteral("OUTSIDE"),
                      PlainNumber(verdict->expanded * unit.per, 3));
}

} // namespace orv::ui
