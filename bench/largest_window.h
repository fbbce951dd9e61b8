// The main window over the largest document, for the benchmarks of the
// windows that follow it (the grids, the head window, the plot).
#pragma once

#include "clubs/club_file.h"
#include "tests/inertia/worked_example.h"
#include "ui/head/frm_head.h"
#include "ui/main/frm_main.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/qt_dialogs.h"

#include <QCoreApplication>

#include <string>

namespace orv::bench {

// The benchmarks' user: says Yes to the one question their commands ask
// (Delete of several heads), and is never shown a box.
class SaysYes : public orv::ui::QtDialogs {
public:
    orv::ui::MessageAnswer ShowMessage(QWidget*, const QString&, orv::ui::MessageButtons) override
    {
        return orv::ui::MessageAnswer::Yes;
    }
};

// The main window with the largest document: realistic readings, every
// tenth head (every `wrongCentreEvery`-th, none for 0) with its centre of
// gravity typed wrong, so that its row carries findings.
class LargestDocument {
public:
    // `heads`: as many as a document holds, or fewer to leave room.
    explicit LargestDocument(int wrongCentreEvery = 10, int heads = orv::kMaxClubs)
        : m_window(m_data, m_dialogs, m_desktop)
    {
        m_window.Load();
        m_window.show();
        for (int i = 0; i < heads; ++i) {
            m_data.ClubList.AppendEmpty();
            orv::ClubMeasurements club = orv::testing::WorkedExample(460);
            club.ClubNo = std::to_string(i + 1);
            club.ClubName = "Driver head " + std::to_string(i % 100);
            // Every head weighed differently, as real heads are.
            club.Mass = 190 + static_cast<float>(i) * 0.001f;
            if (wrongCentreEvery > 0 && i % wrongCentreEvery == 0)
                club.CMx = 100;
            orv::ClubResults results;
            results.EigenX = 3.57028f + static_cast<float>(i % 7) * 0.01f;
            results.ThsX = 160.7531f;
            results.PhsZ = -173.8342f;
            m_data.ClubList.Store(i + 1, club, results);
        }
    }

    void Flush()
    {
        m_window.FlushData();
        QCoreApplication::processEvents();
    }

    orv::ui::frmMain& Window() { return m_window; }
    const orv::ClubList& List() const { return m_data.ClubList; }

    // Opens the head window, as Head, Head Window does.
    orv::ui::frmHead& OpenHeadWindow()
    {
        m_window.mnuHeadWindow_Click();
        QCoreApplication::processEvents();
        return *m_window.HeadWindow();
    }

    // Gives every club other readings, as opening another document does.
    void ChangeEveryClub(float massStep)
    {
        for (int i = 1; i <= orv::kMaxClubs; ++i) {
            orv::ClubRecord club = m_data.ClubList.At(i);
            club.Measurements.Mass += massStep;
            m_data.ClubList.Store(i, club.Measurements, club.Results);
        }
    }
    // The same, back and forth from one call to the next, so that repeated
    // runs keep the readings near those of the heads.
    void ChangeEveryClubAgain()
    {
        ChangeEveryClub(m_nextStep);
        m_nextStep = -m_nextStep;
    }

private:
    orv::ProgramData m_data;
    // Rewriting the grids shows no dialog; a Delete of several heads asks.
    SaysYes m_dialogs;
    orv::ui::QtDesktopServices m_desktop;
    orv::ui::frmMain m_window;
    float m_nextStep = 1;
};

} // namespace orv::bench
