// The report's page of a head with a CAD nominal compares the two, quantity
// by quantity with the verdicts; a head without one has no comparison.
#include "clubs/club_file.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::cli {
namespace {

using testing::RunProgram;
using testing::TemporaryFolder;

// Only the nominal file's single row, for ClubNo 2, ties a head to a nominal. So the test expects
// head 1 (page 2) to have no comparison and head 2 (page 3) to have one.
TEST(NominalReport, AHeadsPageComparesItWithItsNominal)
{
    TemporaryFolder folder;
    const auto path = [&folder](const char* name) { return (folder.path() / name).string(); };
    // Slot 0 is left empty and only slots 1 and 2 carry heads, both made from the same worked
    // example.
    std::vector<ClubRecord> heads(3);
    for (std::size_t i = 1; i <= 2; ++i) {
        heads[i].Measurements = orv::testing::WorkedExample(450, 60);
        heads[i].Measurements.ClubNo = std::to_string(i);
        heads[i].Measurements.ClubName = "Head " + std::to_string(i);
    }
    SaveDataFile(path("heads.orv"), heads);
    // The fields stay unquoted and the row ends in CRLF. TolMass is 1, so a mass 1.50 away from
    // the nominal 198.5 falls outside and gives the "outside Mass" verdict expected below.
    testing::WriteWholeFile(path("nominal.csv"),
                            "ClubNo,Mass,CMx,CMy,CMz,Txx,Tyy,Tzz,Txy,Tyz,Tzx,TolMass,TolCM,TolT\r\n"
                            "2,198.5,10,-20,5,2,3,3.5,-0.1,0.2,0.05,1,0.5,1%\r\n");
    // The nominal command joins the heads and the CSV into the workbook heads.orvw, which is the
    // report's only input. A failure here stops the test before the report runs.
    const auto nominal = RunProgram(
        ORV_CALC_PATH, {"nominal", path("heads.orv"), path("nominal.csv"), path("heads.orvw")});
    ASSERT_EQ(nominal.status, 0) << nominal.err;
    const auto report = RunProgram(
        ORV_CALC_PATH, {"report", path("heads.orvw"), path("report.pdf"), "--u-mass", "0.1"});
    ASSERT_EQ(report.status, 0) << report.err;
    // -f and -l name the same page so that one page's text comes out, and "-" sends it to standard
    // output.
    const auto page = [&](int number) {
        return RunProgram("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(number), "-l",
                                                 std::to_string(number), path("report.pdf"), "-"})
            .out;
    };
    EXPECT_EQ(page(2).find("Compared with the CAD nominal"), std::string::npos);
    const std::string second = page(3);
    for (const char* expected : {"Compared with the CAD nominal", "Measured", "Nominal", "198.50",
                                 "+1.50", "outside", "within", "Against the nominal: outside Mass"})
        EXPECT_NE(second.find(expected), std::string::npos) << expected << "\n" << second;
}

} // namespace
} // namespace orv::cli
