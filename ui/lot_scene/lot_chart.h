// A lot's pictures at one quantity: the individuals and moving-range chart
// with its control limits, the rule's limit and the points that break a
// Western Electric rule marked with the rules' numbers; a histogram with
// the limit and the fitted normal curve; a normal Q-Q plot. Painted by any
// painter with Qt Gui alone, for orv-calc chart and the report.
#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace orv::ui {

enum class LotChartKind { Imr, Histogram, Qq };

struct LotChartData {
    QString title;              // "Lot L-17: IzcAt60"
    QString unit;               // "kg·cm²"
    std::vector<double> values; // the heads left in, in the order measured
    std::optional<double> limit;
};

// "Lot L-17: IzcAt60", "Lot no lot: Mass".
[[nodiscard]] QString LotChartTitle(std::string_view lot, std::string_view quantity);

// "imr", "histogram", "qq"; nothing for any other name.
[[nodiscard]] std::optional<LotChartKind> ParseLotChartKind(const QString& name);

void PaintLotChart(QPainter& painter, const QRectF& picture, LotChartKind kind,
                   const LotChartData& data);

} // namespace orv::ui
