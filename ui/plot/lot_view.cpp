/*
 * Shows a lot's chart: SetChart stores the kind and data and asks for a repaint, and paintEvent
 * draws them over the whole widget.
 */
#include "ui/plot/lot_view.h"

#include <QPainter>

namespace orv::ui {

LotView::LotView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("picLot"));
    setAccessibleName(QStringLiteral("Lot chart"));
    setMinimumSize(320, 200);
}

void LotView::SetChart(LotChartKind kind, LotChartData chart)
{
    m_kind = kind;
    m_data = std::move(chart);
    update();
}

void LotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintLotChart(painter, QRectF(rect()), m_kind, m_data);
}

} // namespace orv::ui
