// A lot's chart on screen: the I-MR chart, the histogram or the Q-Q plot,
// painted by the same painter that draws them into files.
#pragma once

#include "ui/lot_scene/lot_chart.h"

#include <QWidget>

namespace orv::ui {

class LotView : public QWidget {
    Q_OBJECT

public:
    explicit LotView(QWidget* parent);

    void SetChart(LotChartKind kind, LotChartData chart);
    [[nodiscard]] LotChartKind Kind() const { return m_kind; }
    [[nodiscard]] const LotChartData& Data() const { return m_data; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LotChartKind m_kind = LotChartKind::Imr;
    LotChartData m_data;
};

} // namespace orv::ui
