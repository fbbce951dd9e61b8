// A loaded main window over its own club list, with scripted dialogs.
#pragma once

#include "tests/ui/controls.h"
#include "tests/ui/scripted_platform.h"
#include "ui/main/frm_main.h"
#include "ui/platform/user_settings.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace orv::testing {

// Gives each test a loaded frmMain over its own ProgramData, scripted dialogs and a recording
// desktop; tests reach grids and buttons by object name.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        // Every test starts without remembered folders or window places.
        ui::UserSettings().clear();
        // data, dialogs and desktop are declared before window, so they exist when it is made from
        // them and, members being destroyed in reverse order, outlive it.
        window = std::make_unique<ui::frmMain>(data, dialogs, desktop);
        // Counts each end of the program the window asks for, in programEnds.
        window->SetProgramEnd([this] { ++programEnds; });
        window->Load();
    }

    void Click(const char* buttonName)
    {
        auto* button = window->findChild<QPushButton*>(QLatin1String(buttonName));
        // ASSERT in a void helper returns only from Click, not from the test.
        ASSERT_NE(button, nullptr) << buttonName;
        button->click();
    }

    [[nodiscard]] ui::SpreadGrid& Grid(const char* name) const
    {
        return *Control<ui::SpreadGrid>(*window, name);
    }

    void AddClubs(std::initializer_list<const char*> names)
    {
        // Command4_Click adds an empty club, so HighestIndex is its slot; the name is stored
        // there, and FlushData refreshes the grids once after all names.
        for (const char* name : names) {
            window->Command4_Click();
            ClubMeasurements club;
            club.ClubName = name;
            data.ClubList.Store(data.ClubList.HighestIndex(), club, {});
        }
        window->FlushData();
    }

    [[nodiscard]] QStringList NameColumn() const
    {
        QStringList names;
        // Rows are 1-based and column 2 holds the club name.
        for (int row = 1; row <= Grid("fpSpread1").RowCount(); ++row)
            names << Grid("fpSpread1").CellText(row, 2);
        return names;
    }

    ProgramData data;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    std::unique_ptr<ui::frmMain> window;
    int programEnds = 0;
};

} // namespace orv::testing
