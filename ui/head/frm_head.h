// The head window: the head at the active row drawn as its ellipsoid of
// inertia, with every number of it under the drawing. It lives in a dock of
// the main window (on its right, or floating where the user put it) and
// follows the active row and every change of the list;
// while the editor is open, its Calculate shows the editor's values here,
// marked as not yet stored.
#pragma once

#include "clubs/archive_origin.h"
#include "clubs/club_list.h"
#include "clubs/head_extras.h"
#include "clubs/head_nominal.h"
#include "clubs/head_type.h"
#include "inertia/uncertainty.h"
#include "ui/document/document.h"
#include "ui/head/head_numbers.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace orv::ui {

class ClubNamesModel;
class Dialogs;
class DesktopServices;
class HeadView;
class NominalPage;

class frmHead : public QWidget {
    Q_OBJECT

public:
    // Reads the document's heads, frame, decision rule and fixture, and
    // shows the head again when what judges it changes.
    frmHead(const Document& document, Dialogs& dialogs, DesktopServices& desktop, QWidget* parent);

    // The head in this slot of the list (1 .. HighestIndex), as stored.
    void ShowSlot(int slot);
    // The editor's values, computed but not stored yet, with the type the
    // editor gives the head.
    void ShowPending(const ClubMeasurements& club, HeadType type = HeadType::Unspecified);
    // The list changed: the head shown and the heads to compare with.
    void ListChanged(int activeSlot);
    void SetUncertainties(const InputUncertainties& uncertainties);
    // The units the numbers and their copy are given in.
    void SetUnits(const DisplayUnits& units);
    // A head's extras changed: the head shown again. A head is judged by its
    // type; one with readings is marked, its table shown and its
    // uncertainties its own (for one read on more than the six standard
    // set-ups, the fit's covariance); its nominal is compared.
    void HeadsChanged();
    [[nodiscard]] NominalPage& Nominal() const { return *m_nominalPage; }

    [[nodiscard]] int Slot() const { return m_slot; }
    [[nodiscard]] const std::optional<HeadNumbers>& Shown() const { return m_numbers; }

    // The numbers selected, or all of them when none are.
    void cmdCopy_Click();
    void cmdSavePicture_Click();

Q_SIGNALS:
    // The user chose a type for the head stored in `slot`.
    void HeadTypeChosen(int slot, HeadType type);
    // The user set (or cleared) the nominal of the head stored in `slot`.
    void NominalChosen(int slot, const std::optional<HeadNominal>& nominal);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Show(const ClubMeasurements& club, bool pending);
    // The stored type of the head shown, or the editor's for its values.
    [[nodiscard]] HeadType TypeShown() const;
    // What the numbers' text and their copy begin with: the mark of values
    // not yet stored, or nothing.
    [[nodiscard]] QString Banner() const;
    [[nodiscard]] QString BannerHtml() const;
    void FillCompareChooser();
    void Compare(int index);
    // The numbers' view: the comparison when a head is chosen, the head
    // against its nominal when it has one, then the head's own tables.
    void ShowNumbers();
    // The type of the stored head shown, or none for the editor's values.
    void ShowHeadType();
    // The Nominal tab for the head shown.
    void ShowNominal();
    // The stored extras of the head shown (none beyond the list).
    [[nodiscard]] const HeadExtras& StoredHead() const;
    // The stored nominal of the head shown, and the head compared with it
    // for the numbers' view (empty without one).
    [[nodiscard]] const std::optional<HeadNominal>& NominalShown() const;
    [[nodiscard]] QString NominalHtml() const;
    // The readings of the head stored in the slot shown, and those the
    // window shows: none for the editor's values.
    [[nodiscard]] const HeadReadings& StoredReadings() const;
    [[nodiscard]] const HeadReadings& ShownReadings() const;
    // The instrument's uncertainties with the shown readings' spread (and,
    // for a head whose moments are a fit, the fit's covariance).
    [[nodiscard]] InputUncertainties HeadUncertainties() const;

    const Document& m_document;
    const ClubList& m_clubs; // the document's
    Dialogs& m_dialogs;
    DesktopServices& m_desktop;
    InputUncertainties m_uncertainties;
    int m_slot = 0;
    bool m_pending = false; // m_numbers are the editor's, not stored
    HeadType m_pendingType = HeadType::Unspecified;
    DisplayUnits m_units;
    std::optional<HeadNumbers> m_numbers;
    std::optional<HeadNumbers> m_compared; // the head chosen to compare with
    HeadView* HeadView1;
    ClubNamesModel* m_names;
    QComboBox* cboCompare;
    QTextBrowser* txtNumbers;
    QComboBox* cboHeadType;
    QTabWidget* tabHead;
    NominalPage* m_nominalPage;
};

} // namespace orv::ui
