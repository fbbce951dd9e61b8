// orv-calc report --lots end to end: a page per lot after the heads' pages
// with the statistics orv-calc lot gives for the same document, the
// decision rule in words and the plan's chance, read back with poppler's
// pdftotext; and the options report refuses without --lots.
#include "tests/cli/lot_documents.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace orv::cli {
namespace {

using testing::PdfPages;
using testing::RunProgram;
using testing::TemporaryFolder;

// Each test gets a fresh TemporaryFolder, so every file named through Path lives under it and the
// test that wrote it owns it.
class LotReport : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const std::string& name) const
    {
        return (folder.path() / name).string();
    }

    static testing::ProgramRun OrvCalc(const std::vector<std::string>& words)
    {
        return RunProgram(ORV_CALC_PATH, words);
    }

    // Both -f and -l are set to `page`, so pdftotext extracts that one page (counted from 1), and
    // "-" sends the text to standard output, which RunProgram returns in .out.
    [[nodiscard]] static std::string PageText(const std::string& pdf, int page)
    {
        return RunProgram("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(page), "-l",
                                                 std::to_string(page), pdf, "-"})
            .out;
    }

    TemporaryFolder folder;
};

// The text shown after a statistic's name on a page; "?" when the name is
// not there.
std::string ShownAfter(const std::string& page, const std::string& name)
{
    std::smatch match;
    // The name must start the text or follow whitespace, so a short name such as "N" does not
    // match inside a longer word; group 2 is the first run of non-space characters after it, e.g.
    // "N     4" gives "4".
    if (!std::regex_search(page, match, std::regex("(^|\\s)" + name + "\\s+(\\S+)")))
        return "?";
    return match[2];
}

TEST_F(LotReport, APagePerLotWithLotsStatistics)
{
    SaveLots(Path("lots.orvw"), StandardLots());
    // Both commands take the same uncertainty, decision rule and plan, so the lot CSV and the
    // report's lot pages are computed from the same inputs.
    const std::vector<std::string> judged = {"--u-moment", "0.05",   "--decision",
                                             "guard-band", "--plan", "4,0,2,4,1"};
    std::vector<std::string> lot = {"lot", Path("lots.orvw")};
    lot.insert(lot.end(), judged.begin(), judged.end());
    const testing::ProgramRun csv = OrvCalc(lot);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const Table rows = Rows(csv.out);
    // There is a header row and then one row per lot: "", B and L1.
    ASSERT_EQ(rows.size(), 4U);

    std::vector<std::string> report = {"report", Path("lots.orvw"), Path("lots.pdf"), "--lots"};
    report.insert(report.end(), judged.begin(), judged.end());
    const testing::ProgramRun run = OrvCalc(report);
    ASSERT_EQ(run.status, 0) << run.err;
    // The summary, eleven heads' pages, then the lots "" (no lot), B, L1.
    ASSERT_EQ(PdfPages(Path("lots.pdf")), 1 + 11 + 3);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        // The summary is page 1 and the heads fill pages 2 to 12, so CSV row k belongs on page 12
        // + k; for example, row 1 (no lot) is on page 13.
        const std::string page = PageText(Path("lots.pdf"), 12 + static_cast<int>(k));
        const std::string name = rows[k][0].empty() ? "no lot" : rows[k][0];
        EXPECT_NE(page.find("Lot: " + name), std::string::npos) << page;
        for (std::size_t c = 1; c < rows[0].size(); ++c) {
            const std::string& text = rows[k][c];
            // Where the CSV leaves a statistic empty, the page is expected to show an em dash.
            EXPECT_EQ(ShownAfter(page, rows[0][c]), text.empty() ? "\u2014" : text)
                << "lot " << name << ", " << rows[0][c];
        }
        EXPECT_NE(page.find("Decision rule guard-band: conforming when the value is within"),
                  std::string::npos)
            << page;
        // The test expects this percentage on every lot page, whatever heads the lot holds.
        EXPECT_NE(page.find("2.3 %"), std::string::npos) << page;
        EXPECT_NE(page.find("sampling plan 4,0,2,4,1"), std::string::npos) << page;
    }
    // L1's statistics exist and its plan's chance is a probability.
    EXPECT_NE(Field(rows, 3, "PlanAccept"), "");
    // Row 3 is L1, which has six members; with the putter and the zero-moment head left out, four
    // are counted.
    EXPECT_EQ(Field(rows, 3, "N"), "4");
}

TEST_F(LotReport, ADocumentWithoutLotsGivesOneNoLotPage)
{
    SaveLots(Path("plain.orvw"), {{5.7f, "", ""}, {5.8f, "", ""}, {5.9f, "", ""}});
    const testing::ProgramRun run = OrvCalc(
        {"report", Path("plain.orvw"), Path("plain.pdf"), "--lots"});
    ASSERT_EQ(run.status, 0) << run.err;
    // There is one summary page, three head pages and one "no lot" page, so the lot page is page
    // 5.
    ASSERT_EQ(PdfPages(Path("plain.pdf")), 1 + 3 + 1);
    const std::string page = PageText(Path("plain.pdf"), 5);
    EXPECT_NE(page.find("Lot: no lot"), std::string::npos) << page;
    EXPECT_EQ(ShownAfter(page, "N"), "3");
    // The mean of 5.7, 5.8 and 5.9 is 5.8; the tolerance leaves room for the moments being stored
    // as float.
    EXPECT_NEAR(std::stod(ShownAfter(page, "Mean")), 5.8, 1e-4);
    // Without a plan no plan is stated.
    EXPECT_EQ(page.find("PlanAccept"), std::string::npos) << page;
    // Without --lots the report ends with the heads' pages.
    ASSERT_EQ(OrvCalc({"report", Path("plain.orvw"), Path("heads.pdf")}).status, 0);
    EXPECT_EQ(PdfPages(Path("heads.pdf")), 1 + 3);
}

TEST_F(LotReport, WrongLotOptionsAreNamedWithStatusTwo)
{
    SaveLots(Path("lots.orvw"), StandardLots());
    const std::string in = Path("lots.orvw");
    const std::string out = Path("out.pdf");
    // `said` is what standard error must begin with after "orv-calc: ".
    const struct {
        std::vector<std::string> words;
        const char* said;
    } cases[] = {
        {{in, out, "--lots", "--quantity", "Foo"}, "--quantity: \"Foo\" is no quantity"},
        {{in, out, "--lots", "--quantity", "Mass"},
         "--quantity Mass: the rules set no limit on it; give --limit"},
        {{in, out, "--lots", "--plan", "8,8"}, "--plan: \"8,8\""},
        {{in, out, "--lots", "--limit", "abc"}, "--limit: \"abc\" is not a number"},
        {{in, out, "--plan", "8,1"}, "--plan: it goes with --lots"},
        {{in, out, "--quantity", "Volume"}, "--quantity: it goes with --lots"},
        {{in, out, "--limit", "6"}, "--limit: it goes with --lots"},
        {{in, out, "--lots", "--imr", "x.csv"}, "--imr: an option of lot, not of report"},
        {{in, out, "--lots", "--lots"}, "--lots: it is given more than once"},
        {{"lots.orvw", "x.csv", "--lots"}, "--lots: an option of report, not of lot"},
    };
    for (const auto& c : cases) {
        // A case that starts with the bare "lots.orvw" runs lot instead of report, so the check
        // covers lot refusing --lots; status 2 is expected even though that relative path is not
        // the saved file.
        std::vector<std::string> words = {c.words[0] == "lots.orvw" ? "lot" : "report"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const testing::ProgramRun run = OrvCalc(words);
        EXPECT_EQ(run.status, 2) << c.said;
        // Requiring the message at the start and the usage text after it checks that the error
        // comes first and the usage follows.
        EXPECT_TRUE(run.err.starts_with("orv-calc: " + std::string(c.said))) << run.err;
        EXPECT_NE(run.err.find("Usage: orv-calc"), std::string::npos) << run.err;
    }
    // Since every case exits with status 2, none of them may create out.pdf.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace orv::cli
