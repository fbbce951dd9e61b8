// The open document beside the windows: what it holds beside its heads goes
// to its file and comes back, a failed Open or Save leaves it and every
// file as they were, and the views follow it without being told.
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/test_files.h"
#include "tests/ui/scripted_platform.h"
#include "ui/document/document.h"
#include "ui/head/frm_head.h"
#include "ui/main/club_table.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBrowser>
#include <QUndoCommand>
#include <QUndoStack>

#include <new>

namespace orv::testing {
namespace {

QString Path(const TemporaryFolder& folder, const char* name)
{
    return QString::fromStdString((folder.path() / name).string());
}

// Two heads of twice the worked example's moments about a centre of gravity
// at the origin, beyond the driver rules' limit; the second an iron of a
// lot; and everything a workbook keeps beside them.
orv::Document Stated()
{
    ClubMeasurements club = AsCalculated(WorkedExample());
    for (float ClubMeasurements::*reading :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        club.*reading *= 2;
    club.CMx = club.CMy = club.CMz = 0;
    const ClubRecord record{club, ComputeEllipsoidOfInertia(club).Results};
    orv::Document document{{ClubRecord{}, record, record}, {}, DocumentFormat::Workbook};
    WorkbookExtras& extras = document.Extras;
    extras.Frame = "entered-lie";
    extras.Decision = "probability=0.95";
    extras.Notes = "read on the old fixture";
    extras.SetUps = {{"d1", {0.6, 0.8, 0}}};
    extras.Calibration = CalibrationCheck{
        .certificate = 2.5, .certificateUncertainty = 0.01, .readings = {}};
    extras.Uncertainties = StoredUncertainties{.Mass = 0.1};
    extras.Heads.Edit(2).type = HeadType::Iron;
    extras.Heads.Edit(2).lot = {"L7", "S-12", "2026-12-01T09:30:00Z"};
    return document;
}

void Write(const orv::Document& document, const QString& path)
{
    SaveDocument(path.toStdString(), document.Format, document.Slots, document.Extras);
}

// Any step of the undo stack, to see whether a failure cleared it.
void OneEdit(ui::Document& document)
{
    document.Edits().push(new QUndoCommand(QStringLiteral("An edit")));
}

TEST(Document, WhatItHoldsBesideItsHeadsGoesToItsFileAndComesBack)
{
    const TemporaryFolder folder;
    const orv::Document stated = Stated();
    Write(stated, Path(folder, "a.orvw"));

    ClubList clubs;
    ui::Document document(clubs, nullptr);
    const std::optional<StoredUncertainties> judgedWith = document.Open(Path(folder, "a.orvw"));
    // The settings keep the instrument's uncertainties: the window offers
    // them, the document does not hold them.
    EXPECT_EQ(judgedWith, stated.Extras.Uncertainties);
    EXPECT_FALSE(document.Extras(std::nullopt).Uncertainties.has_value());
    EXPECT_EQ(clubs.HighestIndex(), 2);
    EXPECT_EQ(document.HeadAt(2).type, HeadType::Iron);
    EXPECT_EQ(document.Frame(), *ParseFrameName("entered-lie"));
    EXPECT_EQ(document.Decision(), *ParseDecisionRule("probability=0.95"));
    ASSERT_EQ(document.Fixture().size(), kStandardSetUps + 1);
    EXPECT_EQ(document.Fixture().back().name, "d1");
    EXPECT_EQ(document.FilePath(), Path(folder, "a.orvw"));
    EXPECT_EQ(document.Format(), DocumentFormat::Workbook);
    EXPECT_TRUE(document.Edits().isClean());

    OneEdit(document);
    const StoredUncertainties now{.Mass = 0.2};
    document.Save(Path(folder, "b.orvw"), DocumentFormat::Workbook, now);
    EXPECT_EQ(document.FilePath(), Path(folder, "b.orvw"));
    EXPECT_TRUE(document.Edits().isClean());
    WorkbookExtras expected = stated.Extras;
    expected.Uncertainties = now;
    const Workbook saved = ReadWorkbook(folder.path() / "b.orvw");
    EXPECT_EQ(saved.Extras, expected);
    EXPECT_EQ(saved.Slots.size(), stated.Slots.size());
}

TEST(Document, AFailedOpenLeavesItAsItWas)
{
    const TemporaryFolder folder;
    Write(Stated(), Path(folder, "a.orvw"));
    WriteWholeFile(folder.path() / "bad.orvw", "SQLite format 3 and then nothing");
    ClubList clubs;
    ui::Document document(clubs, nullptr);
    (void)document.Open(Path(folder, "a.orvw"));
    OneEdit(document);
    QSignalSpy replacing(&document, &ui::Document::AboutToBeReplaced);

    EXPECT_THROW((void)document.Open(Path(folder, "bad.orvw")), WorkbookError);
    EXPECT_EQ(replacing.count(), 0);
    EXPECT_EQ(clubs.HighestIndex(), 2);
    EXPECT_EQ(document.HeadAt(2).lot.lot, "L7");
    EXPECT_EQ(document.FilePath(), Path(folder, "a.orvw"));
    EXPECT_EQ(document.Edits().count(), 1);
    EXPECT_FALSE(document.Edits().isClean());
}

// A list it cannot hold (no slot 0) is refused, and the table's reset,
// begun, is ended: its views are never left in the middle of one.
TEST(Document, AListItCannotHoldIsRefusedAndTheTablesResetEnds)
{
    ClubList clubs;
    ui::Document document(clubs, nullptr);
    ui::ClubTable table(document, nullptr);
    document.New({});
    table.AppendEmpty();
    QSignalSpy begun(&table, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy ended(&table, &QAbstractItemModel::modelReset);

    EXPECT_THROW((void)document.TakeUnsaved({}), std::length_error);
    EXPECT_EQ(begun.count(), ended.count());
    EXPECT_EQ(table.rowCount(), 1);
}

// Another program saved the document's file since it was opened: Save
// writes nothing until the window lets that save go.
TEST(Document, ASaveOverAnotherProgramsSaveWritesNothingUntilLetGo)
{
    const TemporaryFolder folder;
    const QString path = Path(folder, "a.orvw");
    Write(Stated(), path);
    ClubList clubs;
    ui::Document document(clubs, nullptr);
    (void)document.Open(path);
    OneEdit(document);
    orv::Document theirs = Stated();
    theirs.Extras.Notes = "their notes, a longer text than ours";
    Write(theirs, path);
    const std::string theirBytes = ReadWholeFile(folder.path() / "a.orvw");

    EXPECT_TRUE(document.ChangedOnDisk(path));
    EXPECT_FALSE(document.ChangedOnDisk(Path(folder, "other.orvw")));
    EXPECT_THROW(document.Save(path, DocumentFormat::Workbook, std::nullopt), FileChangedError);
    EXPECT_EQ(ReadWholeFile(folder.path() / "a.orvw"), theirBytes);
    EXPECT_FALSE(document.Edits().isClean());

    document.AcceptFileOnDisk();
    EXPECT_FALSE(document.ChangedOnDisk(path));
    document.Save(path, DocumentFormat::Workbook, std::nullopt);
    EXPECT_EQ(ReadWorkbook(folder.path() / "a.orvw").Extras.Notes, "read on the old fixture");
    EXPECT_TRUE(document.Edits().isClean());
}

// The notes of the results grid and the head window take the document's
// frame as it changes, with no word from the main window.
TEST(Document, TheNotesAndTheHeadWindowFollowItsFrame)
{
    ClubList clubs;
    ui::Document document(clubs, nullptr);
    ui::ClubTable table(document, nullptr);
    (void)document.TakeUnsaved(Stated());
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    ui::frmHead head(document, dialogs, desktop, nullptr);
    head.ShowSlot(1);
    const auto shown = [&head] {
        return head.findChild<QTextBrowser*>(QStringLiteral("txtNumbers"))->toPlainText();
    };
    // Beyond the limit: the note states the verdict and its frame.
    ASSERT_TRUE(shown().contains(QStringLiteral("frame entered-lie"))) << shown().toStdString();
    ASSERT_TRUE(table.Note(0).text.contains(QStringLiteral("entered-lie")))
        << table.Note(0).text.toStdString();

    QSignalSpy notes(&table, &QAbstractItemModel::dataChanged);
    document.SetFrameName("lie-0");
    EXPECT_GE(notes.count(), 1);
    EXPECT_TRUE(table.Note(0).text.contains(QStringLiteral("frame lie-0")))
        << table.Note(0).text.toStdString();
    EXPECT_TRUE(shown().contains(QStringLiteral("frame lie-0"))) << shown().toStdString();
}

} // namespace
} // namespace orv::testing
