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
#include "ui/plot/lot_view.h"
#include "ui/plot/plot_view.h"
#include "ui/plot_scene/plot_points.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;

namespace orv::ui {

class Dialogs;

// How the open document's heads are judged, as the main window holds it:
// views of its lists, asked for again each time the values are worked out.
using PlotJudging = QuantityJudging;

class frmPlot : public QWidget {
    Q_OBJECT

public:
    // `table` is the club table over `clubs` (row r is slot r + 1), whose
    // signals say what changed; `judging` gives the frame, types and
    // uncertainties as they are when the values are worked out.
    frmPlot(const ClubList& clubs, QAbstractItemModel& table, std::function<PlotJudging()> judging,
            Dialogs& dialogs, QWidget* parent);

    // The heads selected in the grids, marked in the plot.
    void ShowSelection(std::vector<int> slots);
    // The units moments, lengths and masses are shown in.
    void SetUnits(const DisplayUnits& units);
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
    void ShowPoints(const PlotJudging& judging);
    void QuantityChosen();
    // The heads' plot, or one of a lot's charts.
    void ViewChosen();
    [[nodiscard]] bool LotShown() const;
    // The lots in the chooser and the chosen lot's chart at the chosen
    // quantity, its heads as the rows' values give them.
    void ShowLot(const PlotJudging& judging);
    [[nodiscard]] PlotChoice Choice() const;
    [[nodiscard]] QString Label(int slot) const;

    const ClubList& m_clubs;
    QAbstractItemModel& m_table;
    std::function<PlotJudging()> m_judging;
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
