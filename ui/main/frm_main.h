// The main window: every club of the document as one row in the
// measurements grid above and the results grid below, the commands that
// add, delete and edit clubs, and the File and Help menus.
//
// The grids are two views of one table over the club list (ClubTable):
// every edit goes through the table, which tells them what changed;
// FlushData shows the whole list again after it changed by other ways.
#pragma once

#include "clubs/club_list.h"
#include "ui/editor/editor_host.h"
#include "ui/editor/frm_readings.h"
#include "ui/main/clipboard_heads.h"
#include "ui/main/club_order.h"
#include "ui/main/club_table.h"
#include "ui/main/spread_grid.h"
#include "workbook/document_file.h"

#include <QMainWindow>
#include <QUndoStack>

class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QPushButton;

#include <functional>
#include <optional>

namespace orv::ui {

class Dialogs;
class DesktopServices;
class FindBar;
class frmHead;
class frmPlot;
class InstrumentSettings;
class StatusCounts;
class WindowState;
class ChosenUnits;

class frmMain : public QMainWindow, public EditorHost {
    Q_OBJECT

public:
    frmMain(ProgramData& data, Dialogs& dialogs, DesktopServices& desktop);
    ~frmMain() override;

    // Runs the load handler the first time; the window's first showing does.
    void Load();
    [[nodiscard]] bool blFormLoaded() const { return m_formLoaded; }

    void FlushData() override;
    // The club of the highlighted row: its slot in the list, whatever the
    // grids' order.
    [[nodiscard]] int ActiveSlot() const override { return fpSpread1->ActiveSlot(); }
    void Calculated(const ClubMeasurements& club, HeadType type) override;
    void EditingEnded() override;
    // Update: the club in `slot` becomes these values, as one edit Undo
    // takes back.
    void StoreClub(int slot, const ClubMeasurements& measurements,
                   const ClubResults& results) override;
    void Help(const QString& section) override;
    [[nodiscard]] InputUncertainties Uncertainties() const override;
    [[nodiscard]] DisplayUnits ShownUnits() const override;
    [[nodiscard]] MeasuringFrame JudgingFrame() const override { return m_document->Frame(); }
    [[nodiscard]] HeadType HeadTypeAt(int slot) const override
    {
        return m_table->HeadAt(slot).type;
    }
    [[nodiscard]] HeadReadings ReadingsAt(int slot) const override
    {
        return m_table->HeadAt(slot).readings;
    }
    void StoreReadings(int slot, const HeadReadings& readings) override;
    [[nodiscard]] HeadLot LotAt(int slot) const override { return m_table->HeadAt(slot).lot; }
    void StoreEditedClub(int slot, const ClubMeasurements& measurements, const ClubResults& results,
                         HeadType type, const HeadReadings& readings, const HeadLot& lot) override;
    [[nodiscard]] std::optional<CalibrationCheck> Calibration() const override
    {
        return m_document->Calibration();
    }
    void StoreCalibration(const std::optional<CalibrationCheck>& check) override;
    [[nodiscard]] std::vector<SetUp> Fixture() const override { return m_document->Fixture(); }

    // How About shows the splash window, modally over `owner`.
    void SetAboutWindow(std::function<void(QWidget* owner)> showAbout);
    // How the program ends at once; by default the event loop exits.
    void SetProgramEnd(std::function<void()> endProgram);

    void LoadDataFile(const QString& path, const QString& title);
    // Opens a data file as File > Open does once the user has chosen it:
    // the file name rule first, then LoadDataFile.
    void OpenDocument(const QString& path, const QString& title);
    // The document to open when the window is first shown, as a file given
    // to the program; empty for none.
    void SetStartupDocument(const QString& path) { m_startupDocument = path; }
    [[nodiscard]] const QString& CurrentFilePath() const { return m_document->FilePath(); }
    // The open document: its heads, what it holds beside them, its file and
    // its edits.
    [[nodiscard]] const Document& CurrentDocument() const { return *m_document; }
    // The head window, once Head Window has opened it.
    [[nodiscard]] frmHead* HeadWindow() const { return m_head; }
    // The plot window, once Plot has opened it.
    [[nodiscard]] frmPlot* PlotWindow() const { return m_plot; }

    void Command4_Click(); // Add
    void Command3_Click(); // Delete
    void Command1_Click(); // Edit
    void Command2_Click(); // Exit
    void mnuNew_Click();
    void mnuOpen_Click();
    // File, Open Recent: a document of the list, or a message and the
    // list without it when it no longer exists.
    void OpenRecent(const QString& path);
    void mnuSave_Click();
    void mnuSaveAs_Click();
    // File, Publish to Archive...: every head of the document as a new
    // revision where it changed, all or nothing, into the archive of the
    // settings' connection.
    void mnuPublish_Click();
    // File, Open from Archive...: the search form; the heads chosen there
    // become a new document, unsaved.
    void mnuOpenArchive_Click();
    // File, Archive Connection...: the archive's connection (never a
    // password), the lab and the instrument, kept in the settings.
    void mnuArchiveConnection_Click();
    void mnuExit_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuCopy_Click();
    void mnuCopyAll_Click();
    void mnuPaste_Click();
    void mnuFind_Click();
    void mnuNextFinding_Click();
    void mnuPreviousFinding_Click();
    void mnuHeadWindow_Click();
    void mnuUncertainties_Click();
    // The active head's readings window; Apply stores the readings and the
    // values taken, computed, as one Update Undo takes back.
    void mnuReadings_Click();
    // The reference body of the settings, which a readings window checks
    // the instrument with.
    void mnuReferenceBody_Click();
    // Null until Head, Readings opens it.
    [[nodiscard]] frmReadings* ReadingsWindow() const { return m_readings.get(); }
    // The document's measuring frame, remembered for new documents.
    void mnuFrame_Click();
    // Head > Decision Rule...: the document's rule for the verdicts.
    void mnuDecision_Click();
    // Head > Document Notes...: the document's free text, a workbook's.
    void mnuNotes_Click();
    // The units of the head window and the report, kept in the settings.
    void mnuUnits_Click();
    void mnuReport_Click();
    void mnuReportHead_Click();
    void mnuReportSelection_Click();
    // Every head of the document in one picture.
    void mnuPlot_Click();
    void mnuContent_Click();
    void mnuAbout_Click();

    // The edits Undo and Redo walk through; clean when the document is as
    // last opened or saved.
    [[nodiscard]] QUndoStack& Edits() const { return m_document->Edits(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Form_Load();
    void Form_QueryUnload(QCloseEvent* event);
    void BuildMenus();
    void BuildControls(QWidget* client);
    void MirrorRowSelection(const SpreadGrid& source, SpreadGrid& target, int row);
    // The clubs of the highlighted rows, as the grids show them from the top:
    // what every command that takes the selection acts on.
    [[nodiscard]] std::vector<int> SelectedSlots() const;
    // A click on a column header of a grid: sorted by it, then the other way,
    // then the list's own order again.
    void SortRequested(const SpreadGrid& grid, int column);
    // Shows the club in `slot` as an edit wished, once the head window has
    // taken the list as it is now.
    void ShowSlot(int slot, RowFocus focus);
    // An announced insert or removal at table row `row`: the nearest club
    // of the edit under way, which is shown once it is done.
    void NoteEditedRow(int row);
    void FollowListEdit();
    void PushHeadType(int slot, HeadType type);
    // Makes the club's row active in both grids and shows it.
    void ActivateSlot(int slot);
    // The club of the next (step 1) or previous (step -1) row with
    // findings, from the active one round the end; 0 for none.
    [[nodiscard]] int SlotWithFindings(int step) const;
    // The caption, with the mark of unsaved changes.
    void SetCaption(const QString& caption);
    // Where the grids and the buttons stand for the client's size: the
    // design's places, the grids sharing what the window has beyond it.
    void LayOutClient();
    // The report of the clubs in these slots in the print preview, to print
    // or save as PDF.
    void PreviewReport(std::vector<int> slots);
    // The head window, once opened, shows the active row.
    void HeadFollows();
    // The head window, once opened, takes the list as it is now.
    void HeadListChanged();
    // Whether the open document's unsaved changes may go: none, or the user
    // saved them or let them go.
    [[nodiscard]] bool MayLeaveDocument();
    void FillRecentMenu();
    [[nodiscard]] bool SaveDocument();
    // The name proposed is that of `nameFrom`, by default the document's.
    [[nodiscard]] bool SaveDocumentAs(const QString& nameFrom = {});
    // Saves the document in `format` at `path`, which it is then the
    // document's file; a club data file that would drop what only a workbook
    // keeps is written only when the user says so, and may become Save As a
    // workbook instead.
    [[nodiscard]] bool SaveIn(const QString& path, DocumentFormat format);
    // Before the file last opened or saved is replaced: Overwrite when it is
    // as it was then, or the user lets another program's save go; SaveAs or
    // Cancel as the user answers.
    [[nodiscard]] MessageAnswer AskIfChangedOnDisk(const QString& path);
    [[nodiscard]] bool WriteFile(const QString& path, DocumentFormat format);
    // What the document holds beside its heads' records, as a workbook
    // keeps it, with the uncertainties it is judged with now.
    [[nodiscard]] WorkbookExtras DocumentExtras() const;
    // The document opened or taken, named `title`, shown at its first club.
    void DocumentTaken(const QString& title);
    // What a club data file could not keep of the document, in words; empty
    // for nothing.
    [[nodiscard]] QString ClubDataFileDrops() const;
    void ShowMessage(const QString& text);
    // Paste's one edit: the heads after the last, or a message and none.
    void PasteHeads(CopiedHeads heads);
    // A workbook's instrument uncertainties that differ from the settings'
    // become the settings' when the user says so.
    void OfferStoredUncertainties(const std::optional<orv::StoredUncertainties>& stored,
                                  const QString& title);
    void EndProgram();
    // Every window that shows the instrument's uncertainties takes the new
    // ones.
    void UncertaintiesChanged(const InputUncertainties& uncertainties);

    SpreadGrid* fpSpread1;
    SpreadGrid* fpSpread2;
    ProgramData& m_data;
    Dialogs& m_dialogs;
    DesktopServices& m_desktop;
    std::function<void(QWidget*)> m_showAbout;
    std::function<void()> m_endProgram;
    bool m_formLoaded = false;
    int m_editedSlot = 0; // the nearest club an edit under way announced; 0 for none
    bool m_ending = false;
    QString m_startupDocument;
    Document* m_document;
    ClubTable* m_table;               // the model over m_document
    InstrumentSettings* m_instrument; // read from the settings once
    ChosenUnits* m_units;             // read from the settings once
    QWidget* m_client = nullptr;
    QPushButton* m_buttons[4] = {};
    std::unique_ptr<frmReadings> m_readings;
    frmHead* m_head = nullptr;         // made by the first Head Window
    QDockWidget* m_headDock = nullptr; // holds m_head
    frmPlot* m_plot = nullptr;         // made by the first Plot
    ClubOrder* m_order = nullptr;      // the grids' one order of the rows
    QMenu* m_recentMenu = nullptr;
    FindBar* m_findBar = nullptr;
    StatusCounts* m_statusCounts = nullptr;
    WindowState* m_windowState = nullptr;
};

} // namespace orv::ui
