// The measurement report: a summary of every head of a document, then a
// page per head with its picture, readings, every number of its ellipsoid
// of inertia with their uncertainties, the rules' verdicts, findings and
// hints, and its ellipsoid drawn along x, y and z; on request a page per
// production lot after them. Painted on any paged device: the print
// preview's printer, or a PDF writer for orv-calc. The heads, their extras,
// the frame, the decision rule, the fixture and the reference body's check
// are the document's; the request says which heads, for whom and how.
#pragma once

#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"
#include "ui/document/document.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace orv::ui {

// A production lot's page: its statistics as worked out and worded by
// their caller (orv-calc lot's columns), and the values its charts draw.
struct ReportLot {
    QString name; // empty for the heads without a lot
    // Each statistic's name and text; an empty text is one that does not
    // exist (fewer than two heads).
    std::vector<std::pair<QString, QString>> statistics;
    std::vector<double> values; // the heads left in, in the order measured
};

// The lots' pages, all at one quantity against one limit.
struct ReportLots {
    QString quantity; // "IzcAt60"
    QString unit;     // the quantity's, as the statistics give it
    double limit = 0;
    QString plan; // the check test's plan as given ("8,1"), or empty
    std::vector<ReportLot> lots;
};

struct ReportRequest {
    QString documentName; // the file name in the header; may be empty
    InputUncertainties uncertainties;
    std::vector<int> headSlots; // the heads, in order, by their slots in the list
    // Told of a head whose picture cannot be read, with the reason; the
    // page says so in the picture's place.
    std::function<void(int slot, const QString& why)> pictureProblem;
    DisplayUnits units; // the numbers', named in every header
    // A page per lot after the heads' pages, judged by the document's
    // decision rule; none when empty.
    ReportLots lots;
};

// A4, or Letter where the locale measures in inches, with margins any office
// printer prints.
[[nodiscard]] QPageLayout DefaultReportLayout();

class Pictures;

// The report's pages, each painted on its own and in any order, so that a
// preview paints only the pages it shows and a printer gets them one after
// another: nothing of the whole report is held, and a head's numbers are
// computed as its page is painted.
class ReportPages {
public:
    // `pageMm`: the printable part of the page, in millimetres.
    // A head is judged by its type in the document's frame, by its
    // decision rule; one with a CAD nominal gets the comparison on its
    // page; one with readings has its own uncertainties and a table of
    // them on its page, and one read on more than the six standard set-ups
    // its fit's table and the fit's covariance. The document outlives the
    // pages.
    ReportPages(const Document& document, ReportRequest request, QSizeF pageMm);
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;
    ~ReportPages();

    [[nodiscard]] int Count() const;
    [[nodiscard]] QSizeF PageMm() const { return m_pageMm; }
    // Paints the page `index` (from 0) with the painter's origin at the
    // printable part's corner, in the device's own resolution.
    void Paint(QPainter& painter, int index) const;

private:
    // A head whose name its page cannot show whole: the pages after its own
    // hold the full name.
    struct NameNote {
        std::size_t head;    // its place in the request's slots
        int pages;           // of the note
        int notePagesBefore; // of the notes of the heads before it
    };
    // Where a page after the summary belongs: a head's own page (note -1)
    // or a page of its name's note.
    struct HeadPlace {
        std::size_t head;
        int note;
    };

    [[nodiscard]] int SummaryPages() const;
    [[nodiscard]] int NotePages() const;
    [[nodiscard]] HeadPlace Locate(int headPage) const;
    [[nodiscard]] const NameNote* NoteOf(std::size_t head) const;

    const Document& m_document;
    const ClubList& m_clubs; // the document's
    ReportRequest m_request;
    QSizeF m_pageMm;
    std::size_t m_rowsPerSummaryPage;
    std::unique_ptr<Pictures> m_pictures; // each picture file read once for many pages
    std::vector<NameNote> m_notes;        // by head, few: most names fit their page
    int m_noteLinesPerPage;
};

// Paints the report page by page; `progress`, told of each page painted,
// stops it by giving false. True when every page was painted.
bool PaintReport(QPagedPaintDevice& device, const Document& document, const ReportRequest& request,
                 const std::function<bool(int done, int pages)>& progress = {});

} // namespace orv::ui
