// The open document: the club list with each head's extras, what it holds
// beside its heads (the measuring frame, the decision rule, the fixture's
// own set-ups, the check against the reference body, the notes), its file
// (path, format, the file's stamp when it was opened or saved) and the undo
// stack of its edits. The main window edits it through its club table and
// undo commands; the head window, the plot and the results grid's notes
// read it (const) and follow its signals. It opens and saves itself; asking
// the user (which file, whether to drop what a club data file cannot keep,
// whether to overwrite what another program saved) stays the window's.
//
// The club list is the program's own (ProgramData::ClubList), which the
// document refers to rather than owns: code outside the window reads it
// there.
#pragma once

#include "clubs/club_list.h"
#include "clubs/file_hold.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"
#include "inertia/decision_rule.h"
#include "inertia/measuring_frame.h"
#include "workbook/document_file.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QUndoStack;

namespace orv::ui {

class Document : public QObject {
    Q_OBJECT

public:
    Document(ClubList& clubs, QObject* parent);

    // The heads. The club table edits them (clubs and extras together) and
    // announces each change to the views; nothing else changes them.
    [[nodiscard]] const ClubList& Clubs() const { return m_clubs; }
    [[nodiscard]] ClubList& Clubs() { return m_clubs; }
    [[nodiscard]] const HeadExtrasList& Heads() const { return m_heads; }
    [[nodiscard]] HeadExtrasList& Heads() { return m_heads; }
    // The extras of the club in `slot`; empty ones for slot 0 and beyond
    // the list.
    [[nodiscard]] const HeadExtras& HeadAt(int slot) const;

    // The frame the driver rules judge in; a name that names no preset is
    // kept as it is, and the verdicts take lie-0.
    [[nodiscard]] const MeasuringFrame& Frame() const { return m_frame; }
    // The frame's name as the workbook keeps it; empty for none stated.
    [[nodiscard]] const std::string& FrameName() const { return m_extras.Frame; }
    void SetFrameName(const std::string& name);
    // The name a document judged in `frame` states: none for lie-0, which
    // a document without a frame is judged in.
    [[nodiscard]] static std::string StatedFrameName(const MeasuringFrame& frame);
    // The decision rule the verdicts are taken by; a document that states
    // none is judged by zones, the driver rules' own.
    [[nodiscard]] const DecisionRule& Decision() const { return m_decision; }
    [[nodiscard]] const std::string& DecisionName() const { return m_extras.Decision; }
    void SetDecisionName(const std::string& name);
    // The standard set-ups and the document's own, which a head read on
    // more than the six is fitted over.
    [[nodiscard]] const std::vector<SetUp>& Fixture() const { return m_fixture; }
    [[nodiscard]] const std::vector<SetUp>& OwnSetUps() const { return m_extras.SetUps; }
    void SetOwnSetUps(std::vector<SetUp> own);
    [[nodiscard]] const std::optional<CalibrationCheck>& Calibration() const
    {
        return m_extras.Calibration;
    }
    void SetCalibration(const std::optional<CalibrationCheck>& check);
    // What the document's heads are and how they were measured, in the
    // user's words (or another program's bytes).
    [[nodiscard]] const std::string& Notes() const { return m_extras.Notes; }
    void SetNotes(const std::string& notes) { m_extras.Notes = notes; }

    // Every edit, as a step Undo takes back; clean when the document is as
    // last opened or saved.
    [[nodiscard]] QUndoStack& Edits() const { return *m_edits; }

    // The file Save replaces: the one opened or last saved; empty for none.
    [[nodiscard]] const QString& FilePath() const { return m_filePath; }
    // The format Save writes: the one the document came in or was last
    // saved in.
    [[nodiscard]] DocumentFormat Format() const { return m_format; }
    // The file's stamp when it was opened or saved; none without a file.
    [[nodiscard]] const std::optional<FileStamp>& Stamp() const { return m_stamp; }
    // Whether the file at `path`, the document's own, was changed by
    // another program since it was opened or saved.
    [[nodiscard]] bool ChangedOnDisk(const QString& path) const;
    // Another program's save of the document's file is let go: the file as
    // it is now is the one to replace.
    void AcceptFileOnDisk();

    // A new document of no file, no heads, judged in `frame`.
    void New(const MeasuringFrame& frame);
    // The document at `path` becomes this one, at its first club, its file
    // the one read; whatever goes wrong (ClubFileError, WorkbookError,
    // bad_alloc), it stays as it was. The instrument uncertainties the file
    // was judged with are the caller's to offer: the settings keep them.
    [[nodiscard]] std::optional<StoredUncertainties> Open(const QString& path);
    // A document read elsewhere (the lab's archive) becomes this one, of no
    // file and not saved.
    [[nodiscard]] std::optional<StoredUncertainties> TakeUnsaved(orv::Document read);
    // Writes the document to `path` in `format`, whole or not at all, with
    // `uncertainties` as those it is judged with; it is then the document's
    // file, and the edits are clean. Throws FileChangedError when another
    // program saved the document's own file since it was opened or saved,
    // ClubFileError or WorkbookError, and bad_alloc; nothing changes then.
    void Save(const QString& path, DocumentFormat format,
              const std::optional<StoredUncertainties>& uncertainties);
    // What the document holds beside its heads' records, as a workbook
    // keeps it.
    [[nodiscard]] WorkbookExtras
    Extras(const std::optional<StoredUncertainties>& uncertainties) const;

Q_SIGNALS:
    // Open, New and an archive's heads replace every head: the table's
    // reset spans them.
    void AboutToBeReplaced();
    void Replaced();
    // The frame, the decision rule or the fixture changed: every verdict
    // and every fit may.
    void JudgingChanged();
    // Its file (path or format) changed: opened, saved as, new.
    void FileChanged();

private:
    void Take(orv::Document read);
    void SetFile(const QString& path, DocumentFormat format, std::optional<FileStamp> stamp);
    void Derive();

    ClubList& m_clubs;
    HeadExtrasList m_heads;
    // What it holds beside the heads, as a workbook keeps it (no heads, no
    // uncertainties: those are above and in the settings).
    WorkbookExtras m_extras;
    MeasuringFrame m_frame;
    DecisionRule m_decision;
    std::vector<SetUp> m_fixture = StandardFixture();
    QUndoStack* m_edits;
    QString m_filePath;
    DocumentFormat m_format = DocumentFormat::ClubData;
    std::optional<FileStamp> m_stamp;
};

} // namespace orv::ui
