// The main window's Head menu and the document's settings: the head window
// docked beside the grids, the plot, the report of the heads in the print
// preview, and the frame, decision rule, units and uncertainties the
// verdicts are judged with, which every open window follows.
#include "ui/main/frm_main.h"

#include "ui/head/frm_head.h"
#include "ui/main/document_edits.h"
#include "ui/main/head_edits.h"
#include "ui/platform/app_info.h"
#include "ui/platform/decision_rule_dialog.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/platform/document_notes_dialog.h"
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/measuring_frame_dialog.h"
#include "ui/platform/native_paths.h"
#include "ui/platform/twips.h"
#include "ui/platform/user_settings.h"
#include "ui/platform/window_placement.h"
#include "ui/plot/frm_plot.h"
#include "ui/report/measurement_report.h"
#include "ui/report/report_preview.h"

#include <QDockWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

// The head window's width when it first docks: 900 pixels at 96 dpi.
constexpr int kHeadDockTwips = 13500;

} // namespace

void frmMain::HeadFollows()
{
    if (m_head != nullptr && m_head->isVisible())
        m_head->ShowSlot(m_data.ClubList.HighestIndex() > 0 ? ActiveSlot() : 0);
    if (m_plot != nullptr && m_plot->isVisible())
        m_plot->ShowSelection(SelectedSlots());
}

void frmMain::Calculated(const ClubMeasurements& club, HeadType type)
{
    if (m_head != nullptr && m_head->isVisible())
        m_head->ShowPending(club, type);
}

void frmMain::EditingEnded() { HeadFollows(); }

void frmMain::mnuHeadWindow_Click()
{
    if (m_head == nullptr) {
        // On the right of the grids by default; the user may float it or
        // move it, and the window remembers where.
        m_headDock = new QDockWidget(this);
        m_headDock->setObjectName(QStringLiteral("dckHead"));
        m_head = new frmHead(*m_document, m_dialogs, m_desktop, m_headDock);
        m_head->SetUncertainties(m_instrument->Values());
        m_head->SetUnits(m_units->Values());
        m_headDock->setWindowTitle(m_head->windowTitle());
        m_headDock->setWidget(m_head);
        m_headDock->setAllowedAreas(Qt::AllDockWidgetAreas);
        addDockWidget(Qt::RightDockWidgetArea, m_headDock);
        // Wide enough for the tables with uncertainties where the screen
        // has the room; the grids keep at least their designed width.
        resizeDocks({m_headDock}, {TwipsToPixelsX(kHeadDockTwips, *this)}, Qt::Horizontal);
        connect(m_headDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
            if (visible)
                m_head->ListChanged(m_data.ClubList.HighestIndex() > 0 ? ActiveSlot() : 0);
        });
        connect(m_head, &frmHead::HeadTypeChosen, this, [this](int slot, HeadType type) {
            if (type == m_table->HeadAt(slot).type)
                return;
            PushHeadType(slot, type);
            // Shown at once, whether or not the dock is in view.
            m_head->HeadsChanged();
        });
        // Hidden or not, the Nominal tab never shows a nominal that changed.
        connect(m_table, &ClubTable::NominalChanged, m_head, &frmHead::HeadsChanged);
        connect(m_head, &frmHead::NominalChosen, this,
                [this](int slot, const std::optional<HeadNominal>& nominal) {
                    if (nominal != m_table->HeadAt(slot).nominal)
                        Edits().push(new SetHeadProperty<std::optional<HeadNominal>>(
                            nominal ? QStringLiteral("Nominal") : QStringLiteral("Clear Nominal"),
                            *m_table, slot, kNominalProperty, nominal));
                });
    }
    m_headDock->show();
    m_headDock->raise();
    m_head->ListChanged(m_data.ClubList.HighestIndex() > 0 ? ActiveSlot() : 0);
}

void frmMain::mnuReport_Click()
{
    std::vector<int> slots;
    for (int slot = 1; slot <= m_data.ClubList.HighestIndex(); ++slot)
        slots.push_back(slot);
    PreviewReport(std::move(slots));
}

void frmMain::mnuReportSelection_Click()
{
    // In the order the grids show them.
    if (std::vector<int> slots = SelectedSlots(); !slots.empty())
        PreviewReport(std::move(slots));
}

void frmMain::mnuPlot_Click()
{
    if (m_plot == nullptr) {
        m_plot = new frmPlot(*m_document, *m_table, m_dialogs, this);
        m_plot->SetUncertainties(m_instrument->Values());
        connect(m_plot, &frmPlot::HeadChosen, this, &frmMain::ActivateSlot);
        connect(m_table, &ClubTable::NominalChanged, m_plot, &frmPlot::HeadChanged);
        connect(m_plot, &frmPlot::HelpAsked, this, [this] { Help(QStringLiteral("plot")); });
        SizeForScreen(*m_plot, TwipsSize(12000, 8000, *this));
        m_plot->SetUnits(m_units->Values());
    }
    m_plot->show();
    m_plot->raise();
    m_plot->activateWindow();
    m_plot->ShowSelection(SelectedSlots());
}

void frmMain::mnuReportHead_Click()
{
    if (ActiveSlot() >= 1 && ActiveSlot() <= m_data.ClubList.HighestIndex())
        PreviewReport({ActiveSlot()});
}

void frmMain::PreviewReport(std::vector<int> slots)
{
    ReportRequest request;
    request.documentName = FileNameOf(m_document->FilePath());
    request.uncertainties = m_instrument->Values();
    request.headSlots = std::move(slots);
    request.units = m_units->Values();
    frmReportPreview preview(*m_document, std::move(request), this);
    preview.setWindowTitle(QStringLiteral("Report - ") + kApplicationTitle);
    SizeForScreen(preview, TwipsSize(13500, 12000, *this));
    preview.exec();
}

void frmMain::mnuUncertainties_Click()
{
    frmUncertainties dialog(this);
    dialog.Show(m_instrument->Values());
    if (dialog.exec() == QDialog::Accepted)
        m_instrument->Set(dialog.Entered());
}

void frmMain::mnuFrame_Click()
{
    frmFrame dialog(this);
    dialog.Show(m_document->Frame());
    if (dialog.exec() != QDialog::Accepted || dialog.Entered() == m_document->Frame())
        return;
    const MeasuringFrame frame = dialog.Entered();
    RememberFrame(frame);
    Edits().push(new SetDocumentValue<std::string>(
        QStringLiteral("Measuring Frame"), m_document->FrameName(),
        Document::StatedFrameName(frame),
        [this](const std::string& name) { m_document->SetFrameName(name); }));
}

void frmMain::mnuDecision_Click()
{
    frmDecision dialog(this);
    dialog.Show(m_document->Decision());
    if (dialog.exec() != QDialog::Accepted || dialog.Entered() == m_document->Decision())
        return;
    Edits().push(new SetDocumentValue<std::string>(
        QStringLiteral("Decision Rule"), m_document->DecisionName(),
        DecisionRuleName(dialog.Entered()),
        [this](const std::string& name) { m_document->SetDecisionName(name); }));
}

void frmMain::mnuNotes_Click()
{
    frmNotes dialog(this);
    dialog.Show(m_document->Notes());
    if (dialog.exec() != QDialog::Accepted || dialog.Entered() == m_document->Notes())
        return;
    Edits().push(new SetDocumentValue<std::string>(
        QStringLiteral("Document Notes"), m_document->Notes(), dialog.Entered(),
        [this](const std::string& notes) { m_document->SetNotes(notes); }));
}

void frmMain::mnuUnits_Click()
{
    frmUnits dialog(this);
    dialog.Show(m_units->Values());
    if (dialog.exec() == QDialog::Accepted)
        m_units->Set(dialog.Entered());
}

void frmMain::UncertaintiesChanged(const InputUncertainties& uncertainties)
{
    // The plot works its values out again as the table announces its
    // notes changed.
    if (m_plot != nullptr)
        m_plot->SetUncertainties(uncertainties);
    m_table->SetUncertainties(uncertainties);
    if (m_head != nullptr)
        m_head->SetUncertainties(uncertainties);
}

} // namespace orv::ui
