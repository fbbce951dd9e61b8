/*
 * Keeps the open document around a club list it refers to but does not own. Open and TakeUnsaved
 * read a document, pass it to Take, which hands the slots to the club list and splits the extras
 * into per-head extras and the rest, then set the file and reset the undo stack. Derive turns the
 * names and set-ups kept in m_extras into the parsed frame, decision rule and fixture; each setter
 * and Take calls it before JudgingChanged, so listeners read the new values. Save writes under a
 * file hold and refuses when the document's own file carries a stamp other than the one taken when
 * it was opened or last saved.
 */
#include "ui/document/document.h"

#include "ui/platform/native_paths.h"

#include <QUndoStack>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace orv::ui {
namespace {

// Every path handed to StampOf, FileHold, ReadDocument and SaveDocument goes through this one
// conversion.
std::filesystem::path FileSystemPath(const QString& path)
{
    return std::filesystem::path(NativePath(path));
}

} // namespace

Document::Document(ClubList& clubs, QObject* parent)
    : QObject(parent)
    , m_clubs(clubs)
    , m_edits(new QUndoStack(this))
{
}

const HeadExtras& Document::HeadAt(int slot) const
{
    // A negative slot is clamped to 0 before the cast, so it cannot wrap to a huge size_t: -1 asks
    // At for slot 0.
    return m_heads.At(static_cast<std::size_t>(std::max(slot, 0)));
}

std::string Document::StatedFrameName(const MeasuringFrame& frame)
{
    // Only the default-constructed frame is stated as an empty name; any other frame is written by
    // its FrameName.
    return frame == MeasuringFrame{} ? std::string() : orv::FrameName(frame);
}

void Document::SetFrameName(const std::string& name)
{
    m_extras.Frame = name;
    // The name is stored first and parsed after, so JudgingChanged's listeners see the frame that
    // the new name gives.
    Derive();
    Q_EMIT JudgingChanged();
}

void Document::SetDecisionName(const std::string& name)
{
    m_extras.Decision = name;
    Derive();
    Q_EMIT JudgingChanged();
}

void Document::SetOwnSetUps(std::vector<SetUp> own)
{
    m_extras.SetUps = std::move(own);
    Derive();
    Q_EMIT JudgingChanged();
}

void Document::SetCalibration(const std::optional<CalibrationCheck>& check)
{
    // The calibration is not among what Derive recomputes, so nothing is rederived and no signal
    // is sent.
    m_extras.Calibration = check;
}

void Document::Derive()
{
    // A name that fails to parse gives the default frame or rule, while m_extras keeps the name as
    // it was set, so saving writes it back unchanged.
    m_frame = ParseFrameName(m_extras.Frame).value_or(MeasuringFrame{});
    m_decision = ParseDecisionRule(m_extras.Decision).value_or(DecisionRule{});
    m_fixture = FixtureOf(m_extras);
}

bool Document::ChangedOnDisk(const QString& path) const
{
    // Only the document's own path counts, and only once a stamp was taken: a new or unsaved
    // document never reports a change. Any difference from the stamp counts, not only a later one.
    return path == m_filePath && m_stamp && StampOf(FileSystemPath(path)) != m_stamp;
}

// The stamp taken now is what the next ChangedOnDisk and Save compare against.
void Document::AcceptFileOnDisk() { m_stamp = StampOf(FileSystemPath(m_filePath)); }

void Document::New(const MeasuringFrame& frame)
{
    // The slots handed to the club list hold one default-constructed ClubRecord and nothing else.
    std::vector<ClubRecord> spare(1);
    WorkbookExtras extras;
    extras.Frame = StatedFrameName(frame);
    Take({std::move(spare), std::move(extras), DocumentFormat::ClubData});
    SetFile({}, DocumentFormat::ClubData, std::nullopt);
    m_edits->clear();
    // Clean from the start: unlike TakeUnsaved, a new document counts as saved.
    m_edits->setClean();
}

std::optional<StoredUncertainties> Document::Open(const QString& path)
{
    // A save by another program during the reading is one after the stamp.
    std::optional<FileStamp> stamp = StampOf(FileSystemPath(path));
    // The read comes before Take: if it throws, nothing of the document has changed yet.
    orv::Document read = ReadDocument(FileSystemPath(path));
    // The uncertainties are taken out here, so m_extras never holds them; they go to the caller
    // instead.
    std::optional<StoredUncertainties> judgedWith = std::exchange(read.Extras.Uncertainties, {});
    const DocumentFormat format = read.Format;
    Take(std::move(read));
    SetFile(path, format, std::move(stamp));
    // Another document: nothing to undo, nothing unsaved.
    m_edits->clear();
    m_edits->setClean();
    return judgedWith;
}

std::optional<StoredUncertainties> Document::TakeUnsaved(orv::Document read)
{
    std::optional<StoredUncertainties> judgedWith = std::exchange(read.Extras.Uncertainties, {});
    const DocumentFormat format = read.Format;
    Take(std::move(read));
    SetFile({}, format, std::nullopt);
    // Nothing to undo, and nothing saved: leaving it asks.
    m_edits->clear();
    // resetClean leaves the stack with no clean state, so it counts as modified until Save calls
    // setClean.
    m_edits->resetClean();
    return judgedWith;
}

void Document::Take(orv::Document read)
{
    Q_EMIT AboutToBeReplaced();
    try {
        // When ReplaceAll throws, m_heads and m_extras are untouched and Replaced still follows
        // AboutToBeReplaced, so the views can close the reset they began.
        m_clubs.ReplaceAll(std::move(read.Slots));
    } catch (...) {
        // Nothing was replaced; the views end what they began.
        Q_EMIT Replaced();
        throw;
    }
    // The heads are moved out before m_extras takes the rest, so m_heads holds the only copy of
    // them.
    m_heads = std::exchange(read.Extras.Heads, {});
    m_extras = std::move(read.Extras);
    Derive();
    Q_EMIT Replaced();
    Q_EMIT JudgingChanged();
}

void Document::SetFile(const QString& path, DocumentFormat format, std::optional<FileStamp> stamp)
{
    m_filePath = path;
    m_format = format;
    m_stamp = std::move(stamp);
    Q_EMIT FileChanged();
}

WorkbookExtras Document::Extras(const std::optional<StoredUncertainties>& uncertainties) const
{
    // Rebuilds the workbook form from a copy: the heads kept apart and the caller's uncertainties
    // are put back into it.
    WorkbookExtras extras = m_extras;
    extras.Heads = m_heads;
    extras.Uncertainties = uncertainties;
    return extras;
}

void Document::Save(const QString& path, DocumentFormat format,
                    const std::optional<StoredUncertainties>& uncertainties)
{
    const WorkbookExtras extras = Extras(uncertainties);
    // Held while it is replaced: no orv-calc replaces it meanwhile, and a
    // save by another program since the window asked is not lost.
    const FileHold hold(FileSystemPath(path));
    // The check runs under the hold. A save to another path (Save As) is not checked, and neither
    // is a document with no stamp.
    if (path == m_filePath && m_stamp && hold.Stamp() != m_stamp)
        throw FileChangedError(NativePath(path)
                               + " changed on disk a moment ago: another program saved it;"
                                 " nothing was written");
    SaveDocument(FileSystemPath(path), format, m_clubs.Slots(), extras);
    // The stamp is taken after the write and becomes the one the next check compares against.
    SetFile(path, format, StampOf(FileSystemPath(path)));
    // This is reached only after SaveDocument returns: a throw leaves the file, the stamp and the
    // dirty undo stack as they were.
    m_edits->setClean();
}

} // namespace orv::ui
