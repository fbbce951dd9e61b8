// The main window's edits of the open document: Add, Delete, Copy and
// Paste of clubs, a head's values stored from the editor and the readings
// window, the reference body's check, each one step of Undo; and how the
// grids show the rows an edit of the list announces.
#include "ui/main/frm_main.h"

#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"
#include "ui/head/frm_head.h"
#include "ui/main/clipboard_heads.h"
#include "ui/main/document_edits.h"
#include "ui/main/head_edits.h"
#include "ui/main/list_edits.h"
#include "ui/main/pasted_clubs.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/display_units_dialog.h"
#include "ui/platform/reference_body.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui {

// Add is refused at kMaxClubs with ClubListFull's own message; that exception is made only for its
// text and never thrown. Otherwise one AddClub is pushed, and QUndoStack::push performs it at
// once.
void frmMain::Command4_Click()
{
    if (m_data.ClubList.HighestIndex() >= kMaxClubs) {
        ShowMessage(QString::fromStdString(ClubListFull().what()));
        return;
    }
    Edits().push(new AddClub(*m_table));
}

void frmMain::Command3_Click()
{
    // Nothing happens when the grid has no rows or the active slot lies outside 1 to HighestIndex.
    if (fpSpread1->RowCount() < 1 || ActiveSlot() < 1
        || ActiveSlot() > m_data.ClubList.HighestIndex())
        return;
    std::vector<int> slots = SelectedSlots();
    // Only a delete of several heads asks first. A single head is deleted at once, as one step
    // Undo takes back.
    if (slots.size() > 1) {
        const QString question = QStringLiteral("Delete the %1 selected heads?").arg(slots.size());
        if (m_dialogs.ShowMessage(this, question, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
    }
    // SelectedSlots come in grid order from the top. Sorting hands DeleteClubs list order instead;
    // for example, a grid showing slots 5, 2, 7 gives 2, 5, 7.
    std::sort(slots.begin(), slots.end());
    Edits().push(new DeleteClubs(*m_table, std::move(slots)));
}

std::vector<int> frmMain::SelectedSlots() const { return fpSpread1->SelectedSlots(); }

// Measurements and results are pushed as one ClubRecord property, so Undo restores both together.
void frmMain::StoreClub(int slot, const ClubMeasurements& measurements, const ClubResults& results)
{
    Edits().push(new SetHeadProperty<ClubRecord>(QStringLiteral("Update"), *m_table, slot,
                                                 kRecordProperty,
                                                 ClubRecord{measurements, results}));
}

void frmMain::StoreReadings(int slot, const HeadReadings& readings)
{
    // Readings equal to the stored ones push nothing, so the Undo stack gains no empty step.
    if (readings != m_table->HeadAt(slot).readings)
        Edits().push(new SetHeadProperty<HeadReadings>(QStringLiteral("Readings"), *m_table, slot,
                                                       kReadingsProperty, readings));
}

// When only the record changes, this is a single Update. Otherwise one macro holds readings,
// record, type and lot in that order, and only the changed ones get a step, except the record,
// which is always pushed.
void frmMain::StoreEditedClub(int slot, const ClubMeasurements& measurements,
                              const ClubResults& results, HeadType type,
                              const HeadReadings& readings, const HeadLot& lot)
{
    const HeadExtras& stored = m_table->HeadAt(slot);
    const bool newType = type != stored.type;
    const bool newLot = lot != stored.lot;
    if (!newType && !newLot && readings == stored.readings) {
        StoreClub(slot, measurements, results);
        return;
    }
    Edits().beginMacro(QStringLiteral("Update"));
    StoreReadings(slot, readings);
    StoreClub(slot, measurements, results);
    if (newType)
        PushHeadType(slot, type);
    if (newLot)
        Edits().push(
            new SetHeadProperty<HeadLot>(QStringLiteral("Lot"), *m_table, slot, kLotProperty, lot));
    Edits().endMacro();
}

void frmMain::PushHeadType(int slot, HeadType type)
{
    Edits().push(new SetHeadProperty<HeadType>(QStringLiteral("Head Type"), *m_table, slot,
                                               kTypeProperty, type));
}

void frmMain::StoreCalibration(const std::optional<CalibrationCheck>& check)
{
    // An unchanged check pushes nothing. The readings window and the reference body both rely on
    // this when they store the check unconditionally.
    if (check == m_document->Calibration())
        return;
    // The command gets the current value, the new one, and the setter that writes either into the
    // document.
    Edits().push(new SetDocumentValue<std::optional<CalibrationCheck>>(
        QStringLiteral("Calibration Check"), m_document->Calibration(), check,
        [this](const std::optional<CalibrationCheck>& value) {
            m_document->SetCalibration(value);
        }));
}

DisplayUnits frmMain::ShownUnits() const { return m_units->Values(); }

// Each call builds a new readings window for the active head. It replaces, and so destroys, any
// earlier one along with its Applied connection.
void frmMain::mnuReadings_Click()
{
    const int slot = ActiveSlot();
    if (slot < 1 || slot > m_data.ClubList.HighestIndex())
        return;
    // This gives "ClubNo ClubName" for a slot. Later, trimmed drops the space when the name is
    // empty.
    const auto named = [this](int club) -> QString {
        const ClubMeasurements& head = m_data.ClubList.At(club).Measurements;
        return QString::fromStdString(head.ClubNo) + QLatin1Char(' ')
               + QString::fromStdString(head.ClubName);
    };
    m_readings = std::make_unique<frmReadings>(m_table->HeadAt(slot).readings, Calibration(),
                                               Uncertainties(), m_dialogs, this, named(slot),
                                               ShownUnits(), m_document->Fixture());
    // The set-ups the other heads are read on stay as they are.
    std::map<std::string, QString, std::less<>> inUse;
    const std::span<const HeadExtras> all = m_document->Heads().Stored();
    // For every other head from slot 1, each set-up name it has non-empty readings on maps to a
    // head's name. try_emplace keeps the first head found for a name.
    for (std::size_t other = 1; other < all.size(); ++other)
        for (const auto& [name, read] : all[other].readings.otherSetUps)
            if (static_cast<int>(other) != slot && !read.Empty())
                inUse.try_emplace(name, named(static_cast<int>(other)).trimmed());
    m_readings->SetSetUpsInUse(std::move(inUse));
    // The slot is captured when the window opens, so Apply stores into that head even if the
    // active row has moved since.
    connect(m_readings.get(), &frmReadings::Applied, this, [this, slot] {
        const HeadReadings readings = m_readings->Readings();
        const std::vector<SetUp>& fixture = m_readings->Fixture();
        ClubMeasurements club = m_data.ClubList.At(slot).Measurements;
        // A head read on more set-ups than the six takes its moments from
        // the fit over the fixture's set-ups, as orv-calc readings does.
        if (const std::optional<FitRefusal> refusal = TakeHeadValues(readings, fixture,
                                                                     Uncertainties(), club)) {
            m_dialogs.ShowMessage(this, QString::fromStdString(refusal->why), MessageButtons::Ok);
            return;
        }
        club.Azimuth = 180; // as the editor's Calculate stores every club
        // The fixture's set-ups, the head's readings and the check of the
        // instrument: one Apply, one step of Undo.
        Edits().beginMacro(QStringLiteral("Readings"));
        // The fixture's set-ups after the first kStandardSetUps are the document's own; a fixture
        // of kStandardSetUps + 2 gives two. They are pushed only when they differ from the
        // document's.
        if (std::vector<SetUp> own(fixture.begin() + kStandardSetUps, fixture.end());
            own != m_document->OwnSetUps())
            Edits().push(new SetDocumentValue<std::vector<SetUp>>(
                QStringLiteral("Set-ups"), m_document->OwnSetUps(), std::move(own),
                [this](const std::vector<SetUp>& value) { m_document->SetOwnSetUps(value); }));
        StoreCalibration(m_readings->Calibration());
        // Type and lot are passed as stored, so only readings and the record can change here. Any
        // step that changes nothing is skipped inside the macro.
        StoreEditedClub(slot, club, ComputeEllipsoidOfInertia(club).Results,
                        m_table->HeadAt(slot).type, readings, m_table->HeadAt(slot).lot);
        Edits().endMacro();
    });
    m_readings->show();
}

void frmMain::mnuReferenceBody_Click()
{
    // The document's check names the certificate it was judged with; the
    // settings keep the one new checks start from.
    const std::optional<CalibrationCheck>& check = m_document->Calibration();
    frmReferenceBody dialog(this);
    // An existing check shows its own certificate. Otherwise the dialog shows the settings' saved
    // body, or a default ReferenceBody when none is saved.
    dialog.Show(check ? ReferenceBody{check->certificate, check->certificateUncertainty}
                      : LoadReferenceBody().value_or(ReferenceBody{}));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ReferenceBody body = dialog.Entered();
    // The entered body always becomes the settings' one, whether or not the document has a check.
    SaveReferenceBody(body);
    if (!check)
        return;
    // With a check, only its certificate and certificate uncertainty change, as one step of Undo.
    CalibrationCheck changed = *check;
    changed.certificate = body.certificate;
    changed.certificateUncertainty = body.certificateUncertainty;
    StoreCalibration(changed);
}

void frmMain::ShowSlot(int slot, RowFocus focus)
{
    // The head window takes the new list first, even when there is no slot to show.
    HeadListChanged();
    if (slot < 1)
        return;
    // An active slot beyond the list, for example after its row was deleted, is replaced by the
    // shown one.
    if (focus == RowFocus::Activate || ActiveSlot() > m_data.ClubList.HighestIndex()) {
        ActivateSlot(slot);
        return;
    }
    // Add shows the new row without moving the active one.
    fpSpread1->ShowRow(fpSpread1->RowOf(slot));
    fpSpread2->ShowRow(fpSpread2->RowOf(slot));
}

// Table row r is slot r + 1. Across the announcements of one edit, the smallest slot is kept;
// removing rows 3 and 6 notes slot 4.
void frmMain::NoteEditedRow(int row)
{
    if (!m_table->RowFocusWished())
        return;
    const int slot = row + 1;
    m_editedSlot = m_editedSlot == 0 ? slot : std::min(m_editedSlot, slot);
}

void frmMain::FollowListEdit()
{
    const std::optional<RowFocus> focus = m_table->TakeRowFocus();
    // std::exchange clears the noted slot even when no focus is wished, so the next edit starts
    // from 0.
    const int slot = std::exchange(m_editedSlot, 0);
    if (!focus)
        return;
    // Rows removed after the last leave the new last row the nearest.
    ShowSlot(std::min(slot > 0 ? slot : ActiveSlot(), m_data.ClubList.HighestIndex()), *focus);
}

void frmMain::mnuCopy_Click()
{
    // Copy (and so Ctrl+C) copies where the user is: a text box's selected
    // text, the head window's numbers, or else the highlighted heads.
    QWidget* focus = QApplication::focusWidget();
    // The order of these checks decides what Copy takes. A text box with a selection comes first,
    // then the head window's focus, then the grids.
    if (auto* box = qobject_cast<QLineEdit*>(focus); box != nullptr && box->hasSelectedText()) {
        box->copy();
        return;
    }
    if (m_head != nullptr && focus != nullptr && m_head->isAncestorOf(focus)) {
        m_head->cmdCopy_Click();
        return;
    }
    const int slot = ActiveSlot();
    // Heads are copied only with a valid active row, and all selected heads are copied, not just
    // the active one.
    if (slot >= 1 && slot <= m_data.ClubList.HighestIndex())
        QApplication::clipboard()->setMimeData(HeadsMimeData(*m_table, SelectedSlots()));
}

void frmMain::mnuPaste_Click()
{
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (clipboard != nullptr) {
        // The program's own heads format comes first. Only without it is the clipboard's plain
        // text parsed as clubs.
        if (std::optional<CopiedHeads> copied = ReadCopiedHeads(*clipboard)) {
            PasteHeads(std::move(*copied));
            return;
        }
    }
    const PastedClubs pasted = ReadPastedClubs(QApplication::clipboard()->text());
    // Any problem in the text is shown, and no head is added.
    if (!pasted.problem.isEmpty()) {
        ShowMessage(pasted.problem);
        return;
    }
    // The results are computed as Calculate computes them, never taken
    // from the text.
    CopiedHeads heads;
    heads.clubs.reserve(pasted.clubs.size());
    for (const ClubMeasurements& club : pasted.clubs)
        heads.clubs.push_back({club, ComputeResults(AsCalculated(club))});
    PasteHeads(std::move(heads));
}

void frmMain::mnuCopyAll_Click()
{
    // This builds slots 1 to HighestIndex, whatever the selection or sort; an empty list gives an
    // empty vector.
    std::vector<int> slots(static_cast<std::size_t>(m_data.ClubList.HighestIndex()));
    std::iota(slots.begin(), slots.end(), 1);
    QApplication::clipboard()->setMimeData(HeadsMimeData(*m_table, slots));
}

void frmMain::PasteHeads(CopiedHeads heads)
{
    // Paste is all or nothing. With HighestIndex at kMaxClubs - 2, room is 2, and pasting three
    // heads adds none.
    const auto room = static_cast<std::size_t>(kMaxClubs - m_data.ClubList.HighestIndex());
    if (heads.clubs.size() > room) {
        ShowMessage(QStringLiteral("%1 heads were pasted, but only %2 fit: the list holds %3 "
                                   "clubs, and at most %4. No head was added.")
                        .arg(heads.clubs.size())
                        .arg(room)
                        .arg(m_data.ClubList.HighestIndex())
                        .arg(kMaxClubs));
        return;
    }
    // All pasted heads are appended by one AppendClubs command, so one Undo removes them all.
    Edits().push(new AppendClubs(*m_table, std::move(heads.clubs), std::move(heads.heads)));
}

} // namespace orv::ui
