// The head's type in the editor: shown as stored, judged by Calculate (and
// in the head window's numbers not yet stored), stored with the values by
// Update as one edit that Undo takes back, counted as a change by Discard,
// and placed where no existing control of the editor stands. The head
// window's chooser is an edit Undo takes back too.
#include "tests/inertia/worked_example.h"
#include "tests/ui/editor_fixture.h"
#include "ui/head/frm_head.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace orv::testing {
namespace {

class EditorHeadTypeTest : public EditorTest {
protected:
    EditorHeadTypeTest()
    {
        AddClubs({"A", "B"});
        window->Edits().setClean();
        window->show();
    }

    void Activate(int row) { Grid("fpSpread1").SelectBlock(0, row, ui::kGridColumns, row); }

    static QComboBox& TypeOf(const QWidget& window)
    {
        return *Control<QComboBox>(window, "cboHeadType");
    }

    static void Choose(QComboBox& box, const char* type)
    {
        const int index = box.findText(QString::fromLatin1(type));
        ASSERT_GE(index, 0) << type;
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    }
};

TEST_F(EditorHeadTypeTest, UpdateStoresTheTypeWithTheValuesAsOneEdit)
{
    window->mnuHeadWindow_Click();
    Activate(2);
    ui::frmEdit& e = Open();
    EXPECT_EQ(TypeOf(e).currentText(), "unspecified");
    TypeWorkedExample(e);
    Choose(TypeOf(e), "putter");
    Control<QPushButton>(e, "Command1")->click();
    // Calculate judges by the type chosen, and so does the head window's
    // view of the values not yet stored; nothing is stored yet.
    const ui::frmHead& head = *window->HeadWindow();
    EXPECT_EQ(head.Shown()->rules.moment.verdict, Verdict::NotSubject);
    EXPECT_EQ(TypeOf(head).currentText(), "putter");
    EXPECT_FALSE(TypeOf(head).isEnabled());
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Unspecified);
    EXPECT_FALSE(window->isWindowModified());

    Control<QPushButton>(e, "Command4")->click();
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Putter);
    EXPECT_EQ(window->HeadTypeAt(1), HeadType::Unspecified);
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 200.0f);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(TypeOf(head).currentText(), "putter");

    window->mnuUndo_Click();
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Unspecified);
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 0.0f);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(TypeOf(head).currentText(), "unspecified");
    window->mnuRedo_Click();
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Putter);
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 200.0f);

    // Opened again, the editor shows the stored type.
    EXPECT_EQ(TypeOf(Open()).currentText(), "putter");
    Activate(1);
    EXPECT_EQ(TypeOf(Open()).currentText(), "unspecified");
}

// Update with a new type and new readings: the values, the type and the
// readings are one edit, which one Undo takes back whole.
TEST_F(EditorHeadTypeTest, UpdateWithTypeAndReadingsIsOneEdit)
{
    HeadReadings readings;
    readings[ReadQuantity::Ixx].head = {3.0, 3.2};
    const ClubMeasurements club = WorkedExample(200, 60);
    const int edits = window->Edits().count();
    window->StoreEditedClub(2, club, ComputeResults(club), HeadType::Iron, readings, {});
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Iron);
    EXPECT_EQ(window->ReadingsAt(2), readings);
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 200.0f);
    EXPECT_EQ(window->Edits().count(), edits + 1);
    window->mnuUndo_Click();
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Unspecified);
    EXPECT_TRUE(window->ReadingsAt(2).Empty());
    EXPECT_EQ(data.ClubList.At(2).Measurements.Mass, 0.0f);
    EXPECT_FALSE(window->isWindowModified());
    window->mnuRedo_Click();
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Iron);
    EXPECT_EQ(window->ReadingsAt(2), readings);
}

TEST_F(EditorHeadTypeTest, AnUnchangedTypeAddsNothingToTheUpdate)
{
    Activate(1);
    ui::frmEdit& e = Open();
    TypeWorkedExample(e);
    const int before = window->Edits().count();
    Control<QPushButton>(e, "Command4")->click();
    ASSERT_EQ(window->Edits().count(), before + 1);
    EXPECT_EQ(window->Edits().text(before), "Update");
    EXPECT_EQ(window->Edits().command(before)->childCount(), 0);
    window->mnuUndo_Click();
    EXPECT_EQ(data.ClubList.At(1).Measurements.Mass, 0.0f);
}

TEST_F(EditorHeadTypeTest, ATypeChosenAndDiscardedIsAChangeThatGoes)
{
    Activate(2);
    ui::frmEdit& e = Open();
    Choose(TypeOf(e), "iron");
    dialogs.answers.push_back(ui::MessageAnswer::Yes);
    e.close();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, "Discard all the changes?");
    EXPECT_EQ(window->HeadTypeAt(2), HeadType::Unspecified);
    EXPECT_FALSE(window->isWindowModified());
}

// The chooser stands in the room the design left free: it covers no other
// control of the editor, and the editor's size is as designed.
TEST_F(EditorHeadTypeTest, TheChooserCoversNoOtherControl)
{
    ui::frmEdit& e = Open();
    const QComboBox& type = TypeOf(e);
    const QRect chooser(type.mapTo(&e, QPoint(0, 0)), type.size());
    EXPECT_TRUE(e.rect().contains(chooser));
    int others = 0;
    for (const QWidget* other : e.findChildren<QWidget*>()) {
        const QWidget* parent = other->parentWidget();
        const bool control = parent == &e || qobject_cast<const QGroupBox*>(parent) != nullptr;
        if (!control || other == &type || !other->isVisible()
            || other->objectName() == "lblHeadType")
            continue;
        ++others;
        const QRect place(other->mapTo(&e, QPoint(0, 0)), other->size());
        EXPECT_FALSE(place.intersects(chooser)) << other->objectName().toStdString();
    }
    EXPECT_GT(others, 30);
    const QWidget& label = *Control<QWidget>(e, "lblHeadType");
    EXPECT_FALSE(QRect(label.mapTo(&e, QPoint(0, 0)), label.size())
                     .intersects(QRect(Control<QWidget>(e, "Label18")->pos(),
                                       Control<QWidget>(e, "Label18")->size())));
}

TEST_F(EditorHeadTypeTest, TheHeadWindowsChoiceIsAnEditUndoTakesBack)
{
    window->mnuHeadWindow_Click();
    ui::frmHead& head = *window->HeadWindow();
    head.ShowSlot(1);
    Choose(TypeOf(head), "wedge");
    EXPECT_EQ(window->HeadTypeAt(1), HeadType::Wedge);
    EXPECT_TRUE(window->isWindowModified());
    window->mnuUndo_Click();
    EXPECT_EQ(window->HeadTypeAt(1), HeadType::Unspecified);
    EXPECT_EQ(TypeOf(head).currentText(), "unspecified");
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
} // namespace orv::testing
