// The report's preview: its pages in a scrolled column, each painted only
// when it comes into view and a few kept, so that a report of any number of
// heads opens at once, scrolls, and closes with Escape at any moment, in
// bounded memory. Print paints the pages one after another onto the
// printer, with a progress window that cancels it.
#pragma once

#include "ui/report/measurement_report.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>

#include <utility>
#include <vector>

class QLabel;

namespace orv::ui {

// The pages, fitted to the view's width.
class ReportPageView : public QAbstractScrollArea {
public:
    ReportPageView(const ReportPages& pages, QSizeF paperMm, QMarginsF marginsMm, QWidget* parent);

    // The first page in view, from 0.
    [[nodiscard]] int FirstShownPage() const;
    // Pages painted so far, and those kept now.
    [[nodiscard]] int PagesPainted() const { return m_painted; }
    [[nodiscard]] std::size_t PagesKept() const { return m_kept.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QSize PageSize() const;
    [[nodiscard]] const QImage& PageImage(int index);
    void UpdateScrollBar();

    const ReportPages& m_pages;
    QSizeF m_paperMm;
    QMarginsF m_marginsMm;
    std::vector<std::pair<int, QImage>> m_kept; // the pages last shown, newest first
    int m_painted = 0;
};

class frmReportPreview : public QDialog {
public:
    frmReportPreview(const Document& document, ReportRequest request, QWidget* parent);

    [[nodiscard]] int PageCount() const { return m_pages.Count(); }
    // What it reports: the heads, their frame and types, the units.
    [[nodiscard]] const ReportRequest& Request() const { return m_request; }
    [[nodiscard]] ReportPageView* View() const { return m_view; }

private:
    void Print();
    void ShowPosition();

    const Document& m_document;
    ReportRequest m_request;
    QPageLayout m_layout;
    ReportPages m_pages;
    ReportPageView* m_view;
    QLabel* m_position;
};

} // namespace orv::ui
