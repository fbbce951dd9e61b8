// The main window and the lab's archive, against the throwaway cluster of
// tests/archive/pg_cluster.sh: publishing the open document, opening the
// heads found in the search form as a new document, the password prompt
// and the connection kept in the settings.
#include "archive/archive.h"
#include "archive/schema.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/archive/archive_connect.h"
#include "ui/archive/frm_archive.h"
#include "ui/archive/frm_archive_connection.h"
#include "ui/head/frm_head.h"
#include "ui/report/measurement_report.h"
#include "workbook/workbook.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <unistd.h>

#include <fstream>
#include <functional>

namespace orv::testing {
namespace {

std::string ClusterFolder()
{
    std::ifstream state(ORV_ARCHIVE_CLUSTER_STATE);
    std::string folder;
    std::getline(state, folder);
    return folder;
}

// Three heads with what a workbook keeps beside them: types, a nominal,
// readings, lots and Serials.
Workbook ThreeHeads()
{
    Workbook workbook;
    workbook.Slots.resize(4);
    for (std::size_t slot = 1; slot <= 3; ++slot) {
        ClubMeasurements& m = workbook.Slots[slot].Measurements;
        m.ClubNo = "H" + std::to_string(slot);
        m.ClubName = "Driver " + std::to_string(slot);
        m.Mass = 195.5f + static_cast<float>(slot);
        m.Ixx = 2.5f;
        HeadExtras& head = workbook.Extras.Heads.Edit(slot);
        head.type = HeadType::Wood;
        head.lot = {"LOT-A", "SN" + std::to_string(slot), "2026-03-01T10:15:00Z"};
    }
    HeadNominal nominal;
    nominal.Mass = 200;
    nominal.TolMass = NominalTolerance{1.5, true};
    workbook.Extras.Heads.Edit(2).nominal = nominal;
    workbook.Extras.Heads.Edit(3).readings[ReadQuantity::Ixx] = {{2.51, 2.49, 2.5}, {0.1, 0.1}};
    workbook.Extras.Frame = "lie-0";
    return workbook;
}

class ArchiveWindowTest : public MainWindowTest {
protected:
    ArchiveWindowTest()
    {
        m_folder = ClusterFolder();
        m_database = "orv_ui_test_" + std::to_string(::getpid());
        // The password comes from the prompt alone.
        ::unsetenv("PGPASSWORD");
    }

    void SetUp() override
    {
        ASSERT_FALSE(m_folder.empty()) << "no cluster: archive.cluster.start did not run";
        archive::Connection admin(Owner("postgres"));
        admin.Execute(("DROP DATABASE IF EXISTS " + m_database).c_str());
        admin.Execute(("CREATE DATABASE " + m_database).c_str());
        archive::Connection owner(Owner(m_database));
        (void)archive::InitArchive(owner);
    }

    void TearDown() override
    {
        if (m_folder.empty())
            return;
        archive::Connection admin(Owner("postgres"));
        admin.Execute(("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)").c_str());
    }

    [[nodiscard]] std::string Owner(const std::string& database) const
    {
        return "host=" + m_folder + " user=orv_admin dbname=" + database;
    }

    // The connection of `role` to the test's database, with no password
    // file, so that a role that logs in with one is asked for it.
    [[nodiscard]] QString As(const std::string& role) const
    {
        return QString::fromStdString("host=" + m_folder + " user=" + role + " dbname=" + m_database
                                      + " passfile=" + (m_files.path() / "none").string());
    }

    [[nodiscard]] std::string Ask(const char* sql) const
    {
        archive::Connection owner(Owner(m_database));
        return owner.Run(sql).Text(0, 0);
    }

    void Open(const Workbook& workbook, const std::string& name)
    {
        const std::filesystem::path path = m_files.path() / name;
        SaveWorkbook(path, workbook.Slots, workbook.Extras);
        window->LoadDataFile(QString::fromStdString(path.string()), QString::fromStdString(name));
    }

    // Runs `drive` on the modal dialog of kind T once it is open.
    template <typename T> void WhenOpen(std::function<void(T&)> drive)
    {
        QTimer::singleShot(0, window.get(), [drive] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the dialog did not open";
            drive(*dialog);
            // Whatever the test did, the dialog ends.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    std::string m_folder;
    std::string m_database;
    TemporaryFolder m_files;
};

TEST_F(ArchiveWindowTest, PublishedFromTheWindowAndOpenedFromTheArchiveTheHeadsAreTheSame)
{
    ui::WriteArchiveSettings(
        {As("orv_test_operator"), QStringLiteral("north"), QStringLiteral("rig 1")});
    const Workbook original = ThreeHeads();
    Open(original, "session.orvw");
    window->mnuPublish_Click();
    ASSERT_EQ(dialogs.Texts().back(), "published 3, unchanged 0");
    window->mnuPublish_Click();
    EXPECT_EQ(dialogs.Texts().back(), "published 0, unchanged 3");
    EXPECT_EQ(Ask("SELECT string_agg(h.id || ' ' || r.published_by, ',' ORDER BY h.number)"
                  " FROM orv_archive.heads h JOIN orv_archive.head_revisions r"
                  " ON r.head_id = h.id"),
              "north/H1/SN1 orv_test_operator,north/H2/SN2 orv_test_operator,"
              "north/H3/SN3 orv_test_operator");
    EXPECT_TRUE(dialogs.passwordPrompts.empty());

    // A reviewer signs off one head; a reader opens two of them.
    archive::Connection reviewer("host=" + m_folder
                                 + " user=orv_test_reviewer dbname=" + m_database);
    (void)archive::SignOff(reviewer, "north/H3/SN3", std::nullopt, "checked");
    ui::WriteArchiveSettings({As("orv_test_reader"), {}, {}});
    QStringList listed;
    WhenOpen<ui::frmArchive>([&](ui::frmArchive& form) {
        // A date that is none is said, and nothing is asked of the archive.
        Control<QLineEdit>(form, "txtSince")->setText(QStringLiteral("1 March"));
        Control<QPushButton>(form, "cmdSearch")->click();
        EXPECT_EQ(Control<QLabel>(form, "lblStatus")->text(),
                  "Published since: \"1 March\" is not a date (YYYY-MM-DD).");
        Control<QLineEdit>(form, "txtSince")->setText(QStringLiteral("2000-01-01"));
        // A filter full of quotes and semicolons is a value that matches
        // nothing.
        Control<QLineEdit>(form, "txtLot")->setText(QStringLiteral("x'; DROP TABLE heads; --"));
        Control<QPushButton>(form, "cmdSearch")->click();
        EXPECT_EQ(Control<QLabel>(form, "lblStatus")->text(), "0 heads found.");
        Control<QLineEdit>(form, "txtLot")->setText(QStringLiteral("LOT-A"));
        Control<QPushButton>(form, "cmdSearch")->click();
        auto* list = Control<QTreeWidget>(form, "lstHeads");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(Control<QLabel>(form, "lblStatus")->text(), "3 heads found.");
        for (int row = 0; row < 3; ++row)
            listed << list->topLevelItem(row)->text(0) + u' ' + list->topLevelItem(row)->text(7);
        EXPECT_FALSE(Control<QPushButton>(form, "cmdOpen")->isEnabled());
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        Control<QPushButton>(form, "cmdOpen")->click();
        EXPECT_EQ(form.result(), QDialog::Accepted)
            << Control<QLabel>(form, "lblStatus")->text().toStdString();
    });
    window->mnuOpenArchive_Click();
    EXPECT_EQ(listed,
              (QStringList{"north/H1/SN1 ", "north/H2/SN2 ", "north/H3/SN3 orv_test_reviewer"}));
    ASSERT_EQ(data.ClubList.HighestIndex(), 2);
    EXPECT_EQ(data.ClubList.At(1), original.Slots[1]);
    EXPECT_EQ(data.ClubList.At(2), original.Slots[3]);
    EXPECT_EQ(window->ReadingsAt(2), original.Extras.Heads.At(3).readings);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(from the archive)")));
    // Not saved anywhere yet: leaving it asks.
    EXPECT_FALSE(window->Edits().isClean());

    // Saved, the document holds exactly the heads as published, with
    // their lots and Serials.
    const std::filesystem::path saved = m_files.path() / "opened.orvw";
    dialogs.choices.push_back({QString::fromStdString(saved.string()), "opened.orvw"});
    window->mnuSaveAs_Click();
    const Workbook reread = ReadWorkbook(saved);
    EXPECT_EQ(reread.Extras.Heads.At(1).lot, original.Extras.Heads.At(1).lot);
    EXPECT_EQ(reread.Extras.Heads.At(2).lot, original.Extras.Heads.At(3).lot);
    EXPECT_TRUE(reread.Extras.Heads.At(3).lot.Empty());
    EXPECT_EQ(reread.Extras.Frame, "lie-0");

    // The head window names where each head came from.
    window->mnuHeadWindow_Click();
    Grid("fpSpread1").SelectBlock(0, 2, 11, 2);
    window->HeadWindow()->ShowSlot(2);
    const QString shown = Control<QTextBrowser>(*window->HeadWindow(), "txtNumbers")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("From the lab's archive: north/H3/SN3, revision 1, "
                                              "signed off by orv_test_reviewer at ")))
        << shown.toStdString();
    window->HeadWindow()->ShowSlot(1);
    EXPECT_TRUE(Control<QTextBrowser>(*window->HeadWindow(), "txtNumbers")
                    ->toPlainText()
                    .contains(QStringLiteral("north/H1/SN1, revision 1, not signed off")));
}

// A wrong password typed at the prompt is one clear message that never
// shows it, and nothing is published; a cancelled prompt publishes
// nothing either; the right one publishes. No password reaches the
// settings.
TEST_F(ArchiveWindowTest, AWrongPasswordIsOneClearMessageAndNothingIsPublished)
{
    ui::WriteArchiveSettings({As("orv_test_password"), {}, {}});
    Open(ThreeHeads(), "session.orvw");
    dialogs.passwords = {QStringLiteral("wrong-Secret-1"), std::nullopt,
                         QStringLiteral("right-password")};
    window->mnuPublish_Click();
    const QString refused = dialogs.Texts().back();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("cannot connect to the archive at ")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("password authentication failed")))
        << refused.toStdString();
    EXPECT_TRUE(refused.endsWith(QStringLiteral("; nothing was published.")))
        << refused.toStdString();
    EXPECT_FALSE(refused.contains(u'\n')) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("wrong-Secret-1")));
    ASSERT_EQ(dialogs.passwordPrompts.size(), 1u);
    EXPECT_TRUE(dialogs.passwordPrompts[0].startsWith(QStringLiteral("The archive at ")));
    EXPECT_TRUE(dialogs.passwordPrompts[0].contains(QStringLiteral("user=orv_test_password")));
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.head_revisions"), "0");

    window->mnuPublish_Click();
    EXPECT_EQ(dialogs.Texts().back(), "No password was given; nothing was published.");
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.head_revisions"), "0");

    window->mnuPublish_Click();
    EXPECT_EQ(dialogs.Texts().back(), "published 3, unchanged 0");
    EXPECT_EQ(Ask("SELECT count(*) FROM orv_archive.workbooks"), "1");

    ui::UserSettings().sync();
    const std::string settings = ReadWholeFile(ui::UserSettingsPath().toStdString());
    EXPECT_EQ(settings.find("right-password"), std::string::npos);
    EXPECT_EQ(settings.find("wrong-Secret-1"), std::string::npos);
}

// A password typed into the connection is left out of the settings, and
// the user is told; a connection libpq cannot read changes nothing.
TEST_F(ArchiveWindowTest, TheSettingsNeverHoldAPassword)
{
    const auto enter = [this](const QString& connection) {
        WhenOpen<ui::frmArchiveConnection>([connection](ui::frmArchiveConnection& dialog) {
            Control<QLineEdit>(dialog, "txtConnection")->setText(connection);
            Control<QLineEdit>(dialog, "txtLab")->setText(QStringLiteral("north"));
            dialog.accept();
        });
        window->mnuArchiveConnection_Click();
    };
    enter(QStringLiteral("postgresql://ana:Pa55-word@lab-db/heads?sslmode=require"));
    EXPECT_TRUE(dialogs.Texts().back().startsWith(QStringLiteral("The password was left out")));
    const ui::ArchiveSettings kept = ui::ReadArchiveSettings();
    EXPECT_EQ(kept.connection, "user=ana dbname=heads host=lab-db sslmode=require");
    EXPECT_EQ(kept.lab, "north");

    const std::size_t told = dialogs.messages.size();
    enter(QStringLiteral("host=lab-db dbname=heads"));
    EXPECT_EQ(dialogs.messages.size(), told) << "nothing to tell";
    EXPECT_EQ(ui::ReadArchiveSettings().connection, "dbname=heads host=lab-db");

    enter(QStringLiteral("host='unclosed password=Pa55-word"));
    EXPECT_TRUE(dialogs.Texts().back().startsWith(QStringLiteral("libpq cannot read")));
    EXPECT_EQ(ui::ReadArchiveSettings().connection, "dbname=heads host=lab-db");

    ui::UserSettings().sync();
    EXPECT_EQ(ReadWholeFile(ui::UserSettingsPath().toStdString()).find("Pa55-word"),
              std::string::npos);

    // Nor does one written into the file by hand reach a connection.
    ui::UserSettings().setValue(QStringLiteral("Archive/Connection"),
                                QStringLiteral("host=lab-db password=Pa55-word"));
    EXPECT_EQ(ui::ReadArchiveSettings().connection, "host=lab-db");
}

// A head's page of the report names where the head came from in the
// archive; a head from no archive says nothing of it.
TEST(ArchiveReport, AHeadsPageNamesItsRevisionAndSignOff)
{
    ClubList clubs;
    for (const char* name : {"From the archive", "From a file"}) {
        clubs.AppendEmpty();
        ClubMeasurements club;
        club.ClubName = name;
        club.Mass = 200;
        club.Ixx = club.Iyy = club.Izz = 3;
        club.Ixy = club.Iyz = club.Izx = 3;
        clubs.Store(clubs.HighestIndex(), club, {});
    }
    ui::ReportRequest request;
    request.headSlots = {1, 2};
    ui::Document document(clubs, nullptr);
    document.Heads().Edit(1).origin = {"north/H3/SN3", 2, "ben", "2026-03-02T09:00:00.000000Z"};
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(ui::DefaultReportLayout());
        ASSERT_TRUE(ui::PaintReport(writer, document, request));
    }
    const std::string text = RunProgram("/usr/bin/pdftotext", {"-layout", pdf.toStdString(), "-"})
                                 .out;
    // pdftotext ends each page with a form feed.
    std::vector<std::string> named;
    for (std::size_t begin = 0, end = 0; begin < text.size(); begin = end + 1) {
        end = std::min(text.find('\f', begin), text.size());
        const std::string page = text.substr(begin, end - begin);
        if (page.find("Lab's archive") != std::string::npos)
            named.push_back(page);
    }
    ASSERT_EQ(named.size(), 1u) << text;
    EXPECT_NE(named[0].find("north/H3/SN3, revision 2, signed off by ben at"
                            " 2026-03-02T09:00:00.000000Z"),
              std::string::npos)
        << named[0];
    EXPECT_NE(named[0].find("From the archive"), std::string::npos) << named[0];
    EXPECT_EQ(named[0].find("From a file"), std::string::npos) << named[0];
}

} // namespace
} // namespace orv::testing
