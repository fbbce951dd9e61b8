// The plot window: every head of the open document as a point at two
// quantities chosen from one list, one more view of the club table, or a
// lot's I-MR chart, histogram or Q-Q plot at one quantity. It
// keeps every head's values (one assessment per head) and follows the
// table's signals, so that an edit works out again only the rows it
// changed; a click on a point chooses that head in the grids, and the
// grids' selection is marked in the plot.
#pragma once

#include "clubs/club_list.h"
#include "clubs/head_lot.h"
#include "inertia/head_quantities.h"
#include "ui/document/document.h"
#include "ui/plot/lot_view.h"
#include "ui/plot/plot_view.h"
#include "ui/plot_scene/plot_points.h"

#include <QWidget>

#include <chrono>
#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;

namespace orv::ui {

class Dialogs;

class frmPlot : public QWidget {
    Q_OBJECT

public:
    // `table` is the club table over the document (row r is slot r + 1),
    // whose signals say what changed; the document's frame, fixture and
    // heads' extras judge the values as they are when they are worked out.
    frmPlot(const Document& document, QAbstractItemModel& table, Dialogs& dialogs, QWidget* parent);

    // The heads selected in the grids, marked in the plot.
    void ShowSelection(std::vector<int> slots);
    // The units moments, lengths and masses are shown in.
    void SetUnits(const DisplayUnits& units);
    // The instrument's uncertainties, which the bars take; the values are
    // worked out again once the table announces its notes changed with
    // them.
    void SetUncertainties(const InputUncertainties& uncertainties)
    {
        m_uncertainties = uncertainties;
    }
    // Something the table does not show changed for the head in `slot` (its
    // CAD nominal): its values are worked out again.
    void HeadChanged(int slot) { RowsChanged(slot - 1, slot - 1); }
    // Brings the plot's points up to date with the table now rather than at
    // the next turn of the event loop; their bars follow in slices.
    void Refresh();
    // Works out the bars still missing, for up to `budget` (0: all of them
    // now), and shows them once all are there.
    void WorkOutUncertainties(std::chrono::milliseconds budget = {});
    [[nodiscard]] bool UncertaintiesPending() const;

    [[nodiscard]] PlotView& View() const { return *picPlot; }
    [[nodiscard]] LotView& LotChart() const { return *picLot; }

    // Fits the axes to the heads, those whose readings no rigid body gives
    // left out.
    void cmdFit_Click();
    // Hides or shows the heads whose readings no rigid body gives.
    void chkHideNoRigidBody_Click();
    void cmdSave_Click();
    void cmdCopy_Click();

Q_SIGNALS:
    // A click on the point of the head in `slot`.
    void HeadChosen(int slot);
    // F1: the manual's section on the plot.
    void HelpAsked();

protected:
    void showEvent(QShowEvent* event) override;
    // F1 and Copy are the plot's own, not the main window's, whose tool
    // window it is.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);
    void RowsChanged(int first, int last);
    void TableReset();
    void ScheduleRefresh();
    // The row's values as far as `reached`.
    void WorkOut(std::size_t row, const QuantityJudging& judging, char reached);
    // How the document's heads are judged now.
    [[nodiscard]] QuantityJudging Judging() const;
    void ShowPoints(const QuantityJudging& judging);
    void QuantityChosen();
    // The heads' plot, or one of a lot's charts.
    void ViewChosen();
    [[nodiscard]] bool LotShown() const;
    // The lots in the chooser and the chosen lot's chart at the chosen
    // quantity, its heads as the rows' values give them.
    void ShowLot(const QuantityJudging& judging);
    [[nodiscard]] PlotChoice Choice() const;
    [[nodiscard]] QString Label(int slot) const;

    const Document& m_document;
    const ClubList& m_clubs; // the document's
    QAbstractItemModel& m_table;
    InputUncertainties m_uncertainties;
    Dialogs& m_dialogs;
    DisplayUnits m_units;
    // Every quantity's value per row, row after row, and how far each row's
    // are current.
    static constexpr char kStale = 0;
    static constexpr char kValues = 1; // without their uncertainties
    static constexpr char kWithUncertainties = 2;
    std::vector<QuantityValue> m_values;
    std::vector<char> m_current;
    std::vector<ReadingsStanding> m_standing;
    QTimer* m_refresh;
    QTimer* m_bars; // the next slice of the uncertainties' work
    QComboBox* cboX;
    QComboBox* cboY;
    QCheckBox* chkHideNoRigidBody;
    QComboBox* cboView;
    QComboBox* cboLot;
    QComboBox* cboQuantity;
    QPushButton* cmdFit;
    QPushButton* cmdSave;
    QPushButton* cmdCopy;
    PlotView* picPlot;
    LotView* picLot;
};

} // namespace orv::ui
