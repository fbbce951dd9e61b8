#include "cli/orv_calc.h"

#include "cli/archive_command.h"
#include "cli/check.h"
#include "cli/club_csv.h"
#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "cli/lot.h"
#include "cli/nominal_csv.h"
#include "cli/parallel.h"
#include "cli/read_and_compute.h"
#include "cli/readings_csv.h"
#include "cli/report_program.h"
#include "cli/setups_csv.h"
#include "clubs/club_file.h"
#include "clubs/file_hold.h"
#include "clubs/whole_file.h"
#include "inertia/head_quantities.h"
#include "orv_version.h"
#include "workbook/document_file.h"

#include "clubs/input_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace orv::cli {
namespace {

constexpr const char* kUsage =
    "Usage: orv-calc COMMAND ARGUMENTS\n"
    "\n"
    "  export FILE.orv [OUT.csv] [--units g-cm2|kg-cm2|kg-m2|oz-in2|lb-in2]\n"
    "                              write the clubs of a document as CSV, moments\n"
    "                              in the unit given (kg-cm2 unless given)\n"
    "                              (to standard output without OUT.csv)\n"
    "  recompute IN.orv OUT.orv    compute every club's results again, as the\n"
    "                              editor's Calculate does, and write the document\n"
    "  import IN.csv OUT.orv       make a document from a CSV of measurements\n"
    "  check IN.orv [OUT.csv] [--u-mass G] [--u-cm MM] [--u-moment V | --u-moment P%]\n"
    "        [--u-volume CC] [--u-lie DEG] [--hints] [--rules]\n"
    "        [--frame lie-0|entered-lie|fixed-lie=DEG] [--axes] [--units UNIT] [--nominal]\n"
    "        [--readings] [--fit] [--decision zones|simple|guard-band|probability=P]\n"
    "                              the findings on every club's readings, with the\n"
    "                              uncertainty of each result when any --u option is\n"
    "                              given (exit status 3 when a club has a finding);\n"
    "                              --hints: what probably went wrong in broken readings;\n"
    "                              --rules: the driver rules' verdicts at a 60 degree lie,\n"
    "                              judged in the --frame given, else the document's,\n"
    "                              else lie-0; --axes: the principal axes, largest\n"
    "                              moment first, each along its nearest frame axis;\n"
    "                              --readings: each set-up's number of readings and\n"
    "                              Type A uncertainty, and the readings Grubbs' test\n"
    "                              flags (Outliers, as Ixx:3); a head with readings\n"
    "                              has its own uncertainties, the --u options'\n"
    "                              combined with its readings' spread; --nominal:\n"
    "                              each head less its CAD nominal and the verdict on\n"
    "                              its tolerances; --fit: each head's fit of the\n"
    "                              tensor over its set-ups (FitN, FitDoF, FitChi2,\n"
    "                              FitP, FitWorst, FitWorstW); every set-up needs an\n"
    "                              uncertainty\n"
    "  report IN.orv OUT.pdf [--u-...] [--only ROW] [--frame ...] [--units UNIT]\n"
    "         [--decision RULE] [--lots [--quantity Q] [--limit V] [--plan PLAN]]\n"
    "                              the measurement report as PDF: a summary of every\n"
    "                              head, then a page per head, moments in UNIT;\n"
    "                              --lots: then a page per lot with lot's statistics,\n"
    "                              the decision rule, the plan's chance, the I-MR\n"
    "                              chart and the histogram\n"
    "  plot IN.orv OUT.svg|OUT.png|OUT.pdf --x QUANTITY --y QUANTITY [--u-...]\n"
    "       [--units UNIT] [--frame ...]\n"
    "                              every head a point at two quantities (any numeric\n"
    "                              column of export or check), with bars of twice\n"
    "                              its uncertainty and the driver rule's limit\n"
    "  chart IN.orv OUT.svg|OUT.png|OUT.pdf --kind imr|histogram|qq [--quantity Q]\n"
    "        [--lot L] [--limit V] [--u-...] [--frame ...]\n"
    "                              a lot's I-MR chart with its broken rules marked,\n"
    "                              its histogram with the limit and the fitted normal\n"
    "                              curve, or its normal Q-Q plot\n"
    "  readings IN.orv READINGS.csv OUT.orvw\n"
    "                              put a session's readings (CSV of ClubNo,Quantity,\n"
    "                              Kind,Value; Kind head or tare) into the heads: each\n"
    "                              reading the value taken (mean - tare), the results\n"
    "                              computed, the readings kept in the workbook\n"
    "  convert IN OUT              a club data file as a workbook or back, by OUT's\n"
    "                              name (.orvw: workbook); what a club data file\n"
    "                              cannot keep is named on standard error\n"
    "  lot IN.orv [OUT.csv] [--quantity Q] [--limit V] [--u-...] [--frame ...]\n"
    "      [--decision zones|simple|guard-band|probability=P] [--plan N,C[,R,N2,C2]]\n"
    "      [--imr OUT2.csv]\n"
    "                              a row per production lot: the heads' spread at the\n"
    "                              quantity (IzcAt60 unless given) against its upper\n"
    "                              limit, Ppu and its lower 95 % bound, the share over\n"
    "                              the limit, the verdicts under the decision rule, the\n"
    "                              chance that a check test's plan passes the lot;\n"
    "                              --imr: the individuals and moving-range chart's table\n"
    "  nominal IN.orv NOMINAL.csv OUT.orvw\n"
    "                              the heads' CAD nominals and tolerances from a CSV,\n"
    "                              a row per ClubNo, kept in the workbook OUT.orvw\n"
    "  nominal IN.orv REPORT.txt OUT.orvw --club-no N [--convention products|tensor]\n"
    "                              the nominal of the heads numbered N from a CAD\n"
    "                              program's mass properties report, its Lxy read as\n"
    "                              products of inertia unless --convention tensor\n"
    "  archive init|push|pull|search|log|sign ...\n"
    "                              the lab's archive in PostgreSQL: publish heads as\n"
    "                              revisions, find them, take them into a workbook,\n"
    "                              sign them off (orv-calc archive for its usage)\n"
    "  setups IN.orv SETUPS.csv OUT.orvw\n"
    "                              the fixture's set-ups from a CSV of SetUp,Nx,Ny,Nz\n"
    "                              (lines through the origin), kept in the workbook;\n"
    "                              readings then name them in the Quantity column\n"
    "  fit IN.orv [OUT.csv] [--u-...] [--units UNIT]\n"
    "                              the fit of each head's tensor over its set-ups: a\n"
    "                              row per head and set-up with its residual,\n"
    "                              redundancy, w, MDB and flag\n"
    "  plan SETUPS.csv [--u U] | plan --proposal 9|10\n"
    "                              how well a set of set-ups can measure: cond(A),\n"
    "                              each element's standard deviation, the least\n"
    "                              redundancy and the largest MDB; or a nine- or\n"
    "                              ten-axis set as a set-ups CSV\n"
    "\n"
    "Every IN.orv may be a club data file or an ORV workbook (.orvw), told apart by\n"
    "content; OUT.orv of recompute and import is a workbook when it ends in .orvw.\n"
    "  --help                      show this text\n"
    "  --version                   show the version\n";

// A failure to report with its reason, ending the command with status 1.
class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command asked for what its arguments cannot give, found only once the
// document is read: status 2, as for wrong arguments.
class UsageFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing the output over the input would destroy the input before it is
// read whole (or replace a document by its CSV).
void RefuseSameFile(const std::string& input, const std::string& output)
{
    const std::optional<FileIdentity> in = IdentifyFile(input);
    if (in && in == IdentifyFile(output))
        throw CommandFailure(output + " is the input file " + input
                             + "; choose another output file");
}

// An output that is the input. Replaced whole, it is held from before the
// reading to the writing, so that another program's save in between is not
// lost (nothing is written then); written into as it stands (a descriptor
// open on the input), it would be written over while it is read, and is
// refused as every other command refuses it.
std::optional<FileHold> HoldIfInPlace(const std::string& input, const std::string& output)
{
    const std::optional<FileIdentity> in = IdentifyFile(input);
    if (!in || in != IdentifyFile(output))
        return std::nullopt;
    if (!IsReplacedWhole(output))
        throw CommandFailure(output + " is the input file " + input
                             + " open as it stands; choose another output file");
    try {
        return std::optional<FileHold>(std::in_place, output);
    } catch (const FileChangedError& error) {
        throw CommandFailure(error.what());
    }
}

// Before an output held since its reading is replaced: refused when another
// program saved it meanwhile.
void CheckStillAsRead(const std::optional<FileHold>& hold)
{
    try {
        if (hold)
            hold->CheckUnchanged();
    } catch (const FileChangedError& error) {
        throw CommandFailure(error.what());
    }
}

// The text to the output file, or to standard output when there is none;
// every write and the last flush are checked.
void WriteText(const std::string& path, const std::string& text, std::ostream& out)
{
    if (path.empty()) {
        errno = 0;
        out << text;
        out.flush();
        if (!out)
            throw CommandFailure(std::string("Cannot write to standard output")
                                 + (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
        return;
    }
    try {
        WriteFileWhole(path, text);
    } catch (const std::system_error& error) {
        throw CommandFailure(error.what());
    }
}

// Every record of the document at `input`, a club data file or a workbook,
// batch by batch as ReadDataFileInBatches hands them. A workbook's heads
// are read whole first, as the club data file's bytes. What the document
// holds beside its heads goes to `extrasRead` before any batch (a club data
// file has none of it).
using ExtrasRead = std::function<void(const WorkbookExtras&)>;
void ReadDocumentInBatches(const std::string& input, const BatchOfRecords& batch,
                           const ExtrasRead& extrasRead)
{
    if (FormatOfFile(input) == DocumentFormat::ClubData) {
        extrasRead(WorkbookExtras{});
        ReadDataFileInBatches(input, batch);
        return;
    }
    const WorkbookAsClubData workbook = ReadWorkbookAsClubData(input);
    extrasRead(workbook.extras);
    SpanSource source(std::as_bytes(std::span(workbook.clubData)));
    ReadClubDataInBatches(source, batch);
}

// Appends the CSV row of the club in `slot` of the document.
using AppendCsvRow = std::function<void(std::string& out, std::size_t slot, const ClubRecord&)>;

// The CSV rows of a batch of stored records (slot 0 has none), formatted in
// pieces on every core; `beforeJoining` runs on the calling thread
// meanwhile, as ForEachInParallel has it.
std::vector<std::string> CsvRowsOf(std::size_t firstSlot, std::span<const StoredRecord> batch,
                                   const AppendCsvRow& appendRow,
                                   const std::function<void()>& beforeJoining)
{
    // check takes some 10 us for a row: with pieces this small a batch is
    // some thirty of them, and the threads end the batch nearly together.
    // Pieces of 512 rows left a thread idle for milliseconds at the end of
    // each batch (check 258 ms against 233 with 32 or 128 rows, interleaved
    // runs); export's rows are quick and lose nothing by it.
    constexpr std::size_t kRowsPerPiece = 64;
    // Room for rows of names of ordinary length and every number at its
    // longest, so a piece seldom grows.
    constexpr std::size_t kTypicalRowBytes = 320;
    std::vector<std::string> pieces((batch.size() + kRowsPerPiece - 1) / kRowsPerPiece);
    ForEachInParallel(
        pieces.size(),
        [&](std::size_t p) {
            pieces[p].reserve(kRowsPerPiece * kTypicalRowBytes);
            const std::size_t last = std::min(batch.size(), (p + 1) * kRowsPerPiece);
            for (std::size_t i = p * kRowsPerPiece; i < last; ++i)
                if (firstSlot + i > 0)
                    appendRow(pieces[p], firstSlot + i, RecordOf(batch[i]));
        },
        1, beforeJoining);
    return pieces;
}

// The header `header` gives for what the document holds beside its heads,
// and a row for every club of the data file at `input`, to
// `output` or, when it is empty, to standard output. Batch by batch as the
// document is read: memory holds two buffers of records and the CSV, not
// the decoded document. A batch's CSV is written while the next batch is
// formatted. Standard output gets the CSV once the document was read
// whole; a file is replaced whole or not at all.
using CsvHeader = std::function<std::string(const WorkbookExtras&)>;
void WriteCsvOfClubs(
    const std::string& input, const std::string& outputArgument, const CsvHeader& header,
    const AppendCsvRow& appendRow, std::ostream& out,
    const ExtrasRead& extrasRead = [](const WorkbookExtras&) {})
{
    // "-" is standard output, as no output file is.
    const std::string output = outputArgument == "-" ? std::string() : outputArgument;
    if (!output.empty())
        RefuseSameFile(input, output);
    std::string held;
    std::optional<WholeFileWriter> file;
    const auto write = [&](std::string_view text) {
        if (!file)
            held += text;
        else
            file->Write(text);
    };
    std::vector<std::string> unwritten;
    const auto writeUnwritten = [&] {
        for (const std::string& piece : unwritten)
            write(piece);
        unwritten.clear();
    };
    try {
        ReadDocumentInBatches(
            input,
            [&](std::size_t first, std::span<const StoredRecord> batch, const FileWork& fileWork) {
                if (!output.empty() && !file) {
                    file.emplace(output);
                    file->Write(std::exchange(held, {}));
                }
                unwritten = CsvRowsOf(first, batch, appendRow, [&] {
                    writeUnwritten();
                    fileWork();
                });
            },
            [&](const WorkbookExtras& extras) {
                extrasRead(extras);
                held = header(extras);
            });
        RestHelpers();
        writeUnwritten();
    } catch (const ClubFileError& error) {
        throw CommandFailure(input + ": " + error.what());
    } catch (const WorkbookError& error) {
        throw CommandFailure(error.what());
    } catch (const std::system_error& error) {
        throw CommandFailure(error.what());
    }
    if (file) {
        try {
            file->Commit();
        } catch (const std::system_error& error) {
            throw CommandFailure(error.what());
        }
        return;
    }
    WriteText(output, held, out);
}

struct ExportRequest {
    std::string input;
    std::string output; // empty: standard output
    MomentUnit unit = MomentUnit::KgCm2;
};

// IN [OUT] [--units UNIT], or nothing.
std::optional<ExportRequest> ReadExportArguments(std::span<const std::string> words)
{
    ExportRequest request;
    std::vector<std::string> files;
    bool unitGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "--units") {
            files.push_back(words[i]);
            continue;
        }
        const std::optional<MomentUnit> unit = i + 1 < words.size() ? ParseMomentUnit(words[i + 1])
                                                                    : std::nullopt;
        if (!unit || unitGiven)
            return std::nullopt;
        request.unit = *unit;
        unitGiven = true;
        ++i;
    }
    if (files.empty() || files.size() > 2)
        return std::nullopt;
    request.input = files[0];
    if (files.size() == 2)
        request.output = files[1];
    return request;
}

// A document that states head types gets them in a column HeadType, one
// that states lots them in the last columns Lot, Serial and MeasuredAt;
// one that states neither (every club data file) the same CSV as ever.
void Export(const ExportRequest& request, std::ostream& out)
{
    HeadExtrasList heads;
    bool withTypes = false;
    bool withLots = false;
    WriteCsvOfClubs(
        request.input, request.output,
        [&](const WorkbookExtras& extras) {
            heads = extras.Heads;
            withTypes = extras.Heads.CountStating([](const HeadExtras& head) {
                return head.type != HeadType::Unspecified;
            }) > 0;
            withLots = extras.Heads.CountStating([](const HeadExtras& head) {
                return !head.lot.Empty();
            }) > 0;
            return ClubsCsvHeader(withTypes, request.unit, withLots);
        },
        [&](std::string& row, std::size_t slot, const ClubRecord& club) {
            const HeadExtras& head = heads.At(slot);
            std::optional<HeadType> type;
            if (withTypes)
                type = head.type;
            AppendClubsCsvRow(row, club, type, request.unit, withLots ? &head.lot : nullptr);
        },
        out);
}

// The rule given, else the document's, else zones.
DecisionRule DecisionToJudgeBy(const std::optional<DecisionRule>& given,
                               const std::string& documentRule, const std::string& input)
{
    const auto rule = DecisionRuleToJudgeBy(given, documentRule);
    if (const auto* problem = std::get_if<std::string>(&rule))
        throw CommandFailure(input + ": " + *problem);
    return std::get<DecisionRule>(rule);
}

// True when any club has a finding.
bool Check(const CheckRequest& request, std::ostream& out)
{
    std::atomic<bool> anyFindings{false};
    CheckRequest judged = request;
    WriteCsvOfClubs(
        request.input, request.output,
        [&judged](const WorkbookExtras&) { return CheckHeader(judged); },
        [&](std::string& row, std::size_t slot, const ClubRecord& club) {
            if (AppendCheckRow(row, slot, club.Measurements, judged))
                anyFindings.store(true, std::memory_order_relaxed);
        },
        out,
        [&](const WorkbookExtras& extras) {
            judged.heads = extras.Heads;
            judged.fixture = FixtureOf(extras);
            if (request.withFit && !(request.uncertainties.reading > 0))
                if (const auto missing = SetUpWithoutUncertainty(extras, request.uncertainties))
                    throw UsageFailure("--fit: " + *missing
                                       + ": give --u-moment, or two readings or more of every"
                                         " set-up");
            // Only the rules read the frame and the types.
            if (!request.withRules)
                return;
            judged.decision = DecisionToJudgeBy(request.decisionGiven, extras.Decision,
                                                request.input);
            judged.decisionStated = request.decisionGiven || !extras.Decision.empty();
            const auto frame = FrameToJudgeIn(request.frame, extras.Frame);
            if (const auto* problem = std::get_if<std::string>(&frame))
                throw CommandFailure(request.input + ": " + *problem);
            judged.judgedIn = std::get<MeasuringFrame>(frame);
        });
    return anyFindings.load();
}

// Says on `err` what of `extras` the club data file `output` could not keep.
void NameWhatIsDropped(const std::string& output, const WorkbookExtras& extras, std::ostream& err)
{
    const std::string dropped = CountsText(WorkbookOnlyData(extras));
    if (!dropped.empty())
        err << "orv-calc: " << output
            << " is a club data file, which keeps the heads only; dropped: " << dropped << '\n';
}

// A document read whole in either format, for the commands that may
// change its format.
Document ReadWholeDocument(const std::string& input)
{
    try {
        return ReadDocument(input);
    } catch (const ClubFileError& error) {
        throw CommandFailure(input + ": " + error.what());
    } catch (const WorkbookError& error) {
        throw CommandFailure(error.what());
    }
}

// The document written to `output` in the format its name asks for; what a
// club data file cannot keep is named on `err`.
void WriteDocumentAs(const std::string& output, const Document& document, std::ostream& err,
                     const std::optional<FileHold>& hold)
{
    CheckStillAsRead(hold);
    const DocumentFormat format = FormatForName(output);
    try {
        SaveDocument(output, format, document.Slots, document.Extras);
    } catch (const ClubFileError& error) {
        throw CommandFailure(error.what());
    } catch (const WorkbookError& error) {
        throw CommandFailure(error.what());
    }
    if (format == DocumentFormat::ClubData)
        NameWhatIsDropped(output, document.Extras, err);
}

// Batch by batch as the file is read, each batch computed while the one
// before is written and the one after read: the spare record (slot 0)
// keeps its results, every club gets them computed from its stored
// readings, and the rest of each record stays byte for byte as it was.
void RecomputeClubData(std::span<const std::string> args, const std::optional<FileHold>& hold)
{
    const auto recompute = [](std::size_t firstSlot, std::span<const StoredRecord> records,
                              const FileWork& fileWork) {
        ForEachInParallel(
            records.size(),
            [&](std::size_t i) {
                if (firstSlot + i > 0)
                    StoreResultsIn(records[i], ResultsAsCalculated(MeasuredRealsOf(records[i])));
            },
            64, fileWork);
    };
    try {
        RewriteDataFile(args[0], args[1], recompute, [&hold] {
            RestHelpers();
            CheckStillAsRead(hold);
        });
    } catch (const ClubFileError& error) {
        if (error.kind() == ClubFileError::Kind::CannotWrite)
            throw CommandFailure(error.what());
        throw CommandFailure(args[0] + ": " + error.what());
    }
}

// A workbook on either side: the document read whole, every club's results
// computed, and the rest of the document kept as it was.
void Recompute(std::span<const std::string> args, std::ostream& err)
{
    const std::optional<FileHold> hold = HoldIfInPlace(args[0], args[1]);
    if (FormatOfFile(args[0]) == DocumentFormat::ClubData
        && FormatForName(args[1]) == DocumentFormat::ClubData) {
        RecomputeClubData(args, hold);
        return;
    }
    Document document = ReadWholeDocument(args[0]);
    const std::span<ClubRecord> clubs = std::span(document.Slots).subspan(1);
    const std::vector<ClubResults> results = ResultsAsCalculated(clubs);
    RestHelpers();
    for (std::size_t i = 0; i < clubs.size(); ++i)
        clubs[i].Results = results[i];
    WriteDocumentAs(args[1], document, err, hold);
}

void Convert(std::span<const std::string> args, std::ostream& err)
{
    const std::optional<FileHold> hold = HoldIfInPlace(args[0], args[1]);
    WriteDocumentAs(args[1], ReadWholeDocument(args[0]), err, hold);
}

// A workbook keeps the CSV's head types; a club data file has no place for
// them, and says on `err` how many it dropped.
void Import(std::span<const std::string> args, std::ostream& err)
{
    RefuseSameFile(args[0], args[1]);
    try {
        InputFile csv(args[0]);
        ClubsCsvReader reader(csv);
        WorkbookExtras extras;
        if (FormatForName(args[1]) == DocumentFormat::Workbook) {
            std::string clubData;
            ReadComputeAndEncode(reader,
                                 [&clubData](std::string_view bytes) { clubData += bytes; });
            RestHelpers();
            extras.Heads = reader.Heads();
            SaveWorkbook(args[1], DecodeClubData(std::as_bytes(std::span(clubData))), extras);
            return;
        }
        WholeFileWriter document(args[1]);
        ReadComputeAndEncode(reader,
                             [&document](std::string_view bytes) { document.Write(bytes); });
        RestHelpers();
        document.Commit();
        extras.Heads = reader.Heads();
        NameWhatIsDropped(args[1], extras, err);
    } catch (const InputFileError& error) {
        throw CommandFailure(error.what());
    } catch (const ImportError& error) {
        throw CommandFailure(args[0] + ", " + error.what());
    } catch (const ClubFileError& error) {
        throw CommandFailure(error.what());
    } catch (const WorkbookError& error) {
        throw CommandFailure(error.what());
    } catch (const std::system_error& error) {
        throw CommandFailure(error.what());
    }
}

// A file's whole text, read through InputFile so that a FIFO or a device is
// refused before anything waits on it.
std::string ReadWholeText(const std::string& path)
{
    InputFile file(path);
    std::string text;
    std::array<std::byte, 64 * 1024> buffer{};
    while (const std::size_t got = file.Read(buffer))
        text.append(reinterpret_cast<const char*>(buffer.data()), got);
    return text;
}

// Readings have their place in a workbook only; the CSV is checked whole
// before the workbook is written, so a wrong line writes nothing.
void Readings(std::span<const std::string> args, std::ostream& err)
{
    if (FormatForName(args[2]) != DocumentFormat::Workbook)
        throw CommandFailure(args[2]
                             + ": readings are kept in a workbook only; name the output"
                               " .orvw");
    RefuseSameFile(args[1], args[2]);
    const std::optional<FileHold> hold = HoldIfInPlace(args[0], args[2]);
    Document document = ReadWholeDocument(args[0]);
    try {
        TakeReadings(document, ReadWholeText(args[1]));
    } catch (const InputFileError& error) {
        throw CommandFailure(error.what());
    } catch (const ReadingsCsvError& error) {
        throw CommandFailure(args[1] + ", " + error.what());
    }
    RestHelpers();
    WriteDocumentAs(args[2], document, err, hold);
}

// The CSV's nominals, or a CAD report's for the heads of one number, set
// on the document's heads, written as a workbook: a club data file has no
// place for them. Nothing is written when a row or the report is wrong.
void Nominal(const NominalCommand& command, std::ostream& err)
{
    if (FormatForName(command.output) != DocumentFormat::Workbook)
        throw CommandFailure(command.output
                             + " is not a workbook (.orvw): a club data file has no place"
                               " for the heads' nominals");
    RefuseSameFile(command.nominal, command.output);
    const std::optional<FileHold> hold = HoldIfInPlace(command.input, command.output);
    Document document = ReadWholeDocument(command.input);
    try {
        const std::string text = ReadWholeText(command.nominal);
        if (command.clubNo)
            ReadNominalReport(text, *command.clubNo, command.convention, document.Slots,
                              document.Extras.Heads);
        else
            ReadNominalsCsv(text, document.Slots, document.Extras.Heads);
    } catch (const InputFileError& error) {
        throw CommandFailure(error.what());
    } catch (const ImportError& error) {
        throw CommandFailure(command.nominal + ", " + error.what());
    }
    WriteDocumentAs(command.output, document, err, hold);
}

// The fixture's set-ups are kept in a workbook only; nothing is written
// when a row is wrong or a head's readings would lose their set-up.
void SetUps(std::span<const std::string> args, std::ostream& err)
{
    if (FormatForName(args[2]) != DocumentFormat::Workbook)
        throw CommandFailure(args[2]
                             + " is not a workbook (.orvw): a club data file has no place"
                               " for the fixture's set-ups");
    RefuseSameFile(args[1], args[2]);
    const std::optional<FileHold> hold = HoldIfInPlace(args[0], args[2]);
    Document document = ReadWholeDocument(args[0]);
    try {
        SetFixture(document, ReadSetUpsCsv(ReadWholeText(args[1])).fixture);
    } catch (const InputFileError& error) {
        throw CommandFailure(error.what());
    } catch (const SetUpsCsvError& error) {
        throw CommandFailure(args[1] + ", " + error.what());
    }
    WriteDocumentAs(args[2], document, err, hold);
}

// A row per head and set-up, the heads in list order.
void Fit(const FitCommand& request, std::ostream& out)
{
    HeadExtrasList heads;
    std::vector<SetUp> fixture;
    WriteCsvOfClubs(
        request.input, request.output,
        [&](const WorkbookExtras&) { return FitHeader(request.unit); },
        [&](std::string& row, std::size_t slot, const ClubRecord& club) {
            // A head without readings has no fit.
            if (slot > 0 && !heads.At(slot).readings.Empty())
                AppendFitRows(row, club.Measurements, heads.At(slot).readings, fixture,
                              request.uncertainties, request.unit);
        },
        out,
        [&](const WorkbookExtras& extras) {
            heads = extras.Heads;
            fixture = FixtureOf(extras);
        });
}

constexpr const char* kPlanUsage = "Usage: orv-calc plan SETUPS.csv [--u U]\n"
                                   "       orv-calc plan --proposal 9|10\n";

ExitStatus Plan(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    const auto wrong = [&err](const std::string& problem) {
        if (!problem.empty())
            err << "orv-calc: " << problem << "\n\n";
        err << kPlanUsage;
        return ExitStatus::WrongUsage;
    };
    if (args.size() == 2 && args[0] == "--proposal") {
        const std::optional<std::string> csv = ProposalCsv(args[1] == "9"    ? 9
                                                           : args[1] == "10" ? 10
                                                                             : 0);
        if (!csv)
            return wrong("--proposal: \"" + args[1] + "\" is neither 9 nor 10");
        out << *csv;
        return ExitStatus::Success;
    }
    std::optional<double> u;
    if (args.size() == 3 && args[1] == "--u") {
        double value = 0;
        const std::string& text = args[2];
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || !(value > 0)
            || !std::isfinite(value))
            return wrong("--u: \"" + text + "\" is not a number above 0");
        u = value;
    } else if (args.size() != 1 || args[0].starts_with("--")) {
        return wrong("");
    }
    try {
        out << PlanText(ReadSetUpsCsv(ReadWholeText(args[0])).listed, u);
    } catch (const InputFileError& error) {
        err << "orv-calc: " << error.what() << '\n';
        return ExitStatus::BadData;
    } catch (const SetUpsCsvError& error) {
        err << "orv-calc: " << args[0] << ", " << error.what() << '\n';
        return ExitStatus::BadData;
    }
    return ExitStatus::Success;
}

// A command that paints, in a program of its own: its arguments are read
// here, as every command's are, so that a wrong one needs no Qt.
template <typename Request>
ExitStatus Painting(std::span<const std::string> args, std::ostream& err,
                    CommandArguments<Request> (*read)(std::span<const std::string>),
                    const char* usage,
                    ExitStatus (*run)(std::span<const std::string>, std::ostream&))
{
    const CommandArguments<Request> arguments = read(args);
    if (!arguments.request) {
        if (!arguments.problem.empty())
            err << "orv-calc: " << arguments.problem << "\n\n";
        err << usage;
        return ExitStatus::WrongUsage;
    }
    try {
        RefuseSameFile(arguments.request->input, arguments.request->output);
        return run(args, err);
    } catch (const std::exception& error) {
        err << "orv-calc: " << error.what() << '\n';
        return ExitStatus::BadData;
    }
}

// Both tables are worked out before either file is written, and each is
// replaced whole or not at all.
void Lots(const LotCommand& command, std::ostream& out)
{
    const std::string output = command.output == "-" ? std::string() : command.output;
    for (const std::string& written : {output, command.imrOutput})
        if (!written.empty())
            RefuseSameFile(command.input, written);
    if (!output.empty() && !command.imrOutput.empty() && output == command.imrOutput)
        throw CommandFailure("--imr " + command.imrOutput + " is OUT.csv as well; choose another");
    auto read = ReadJudgedDocument(command.input, command.frame);
    if (const auto* problem = std::get_if<std::string>(&read))
        throw CommandFailure(*problem);
    const JudgedDocument& document = std::get<JudgedDocument>(read);
    const LotJudging judging{*FindHeadQuantity(command.quantity), *command.limit,
                             DecisionToJudgeBy(command.decision, document.decision, command.input),
                             command.uncertainties};
    const std::vector<Lot> lots = LotsOf(document, judging);
    RestHelpers();
    const std::string table = LotCsv(lots, judging.limit, command.plan);
    const std::string chart = command.imrOutput.empty() ? std::string() : ImrCsv(lots, document);
    if (!command.imrOutput.empty())
        WriteText(OutputPath(command.imrOutput), chart, out);
    WriteText(output, table, out);
}

// The painting is orv-calc-report's.
ExitStatus Report(std::span<const std::string> args, std::ostream& err)
{
    return Painting(args, err, ReadReportArguments, kReportUsage, RunReportProgram);
}

ExitStatus LotCommandRun(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    const LotArguments arguments = ReadLotArguments(args);
    if (!arguments.request) {
        if (!arguments.problem.empty())
            err << "orv-calc: " << arguments.problem << "\n\n";
        err << kUsage;
        return ExitStatus::WrongUsage;
    }
    try {
        StartHelpers();
        Lots(*arguments.request, out);
    } catch (const CommandFailure& failure) {
        err << "orv-calc: " << failure.what() << '\n';
        return ExitStatus::BadData;
    } catch (const std::bad_alloc&) {
        err << "orv-calc: not enough memory for " << arguments.request->input << '\n';
        return ExitStatus::BadData;
    } catch (const std::exception& error) {
        err << "orv-calc: " << error.what() << '\n';
        return ExitStatus::BadData;
    }
    return ExitStatus::Success;
}

} // namespace

ExitStatus RunOrvCalc(std::span<const std::string> arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() == 1 && arguments[0] == "--help") {
        out << kUsage;
        return ExitStatus::Success;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << "orv-calc " << kVersionText << '\n';
        return ExitStatus::Success;
    }
    const std::string command = arguments.empty() ? std::string() : arguments[0];
    const std::span<const std::string> rest = arguments.empty() ? arguments : arguments.subspan(1);
    if (command == "report")
        return Report(rest, err);
    if (command == "archive")
        return RunArchive(rest, out, err);
    if (command == "plot")
        return Painting(rest, err, ReadPlotArguments, kPlotUsage, RunPlotProgram);
    if (command == "chart")
        return Painting(rest, err, ReadChartArguments, kChartUsage, RunChartProgram);
    if (command == "lot")
        return LotCommandRun(rest, out, err);
    if (command == "plan")
        return Plan(rest, out, err);
    const CheckArguments checkArguments = command == "check" ? ReadCheckArguments(rest)
                                                             : CheckArguments{};
    const std::optional<CheckRequest>& check = checkArguments.request;
    const std::optional<ExportRequest> exported = command == "export" ? ReadExportArguments(rest)
                                                                      : std::nullopt;
    const NominalArguments nominalArguments = command == "nominal" ? ReadNominalArguments(rest)
                                                                   : NominalArguments{};
    const std::optional<NominalCommand>& nominal = nominalArguments.request;
    const FitArguments fitArguments = command == "fit" ? ReadFitArguments(rest) : FitArguments{};
    const std::optional<FitCommand>& fit = fitArguments.request;
    const bool fits = exported.has_value()
                      || ((command == "recompute" || command == "import") && rest.size() == 2)
                      || (command == "convert" && rest.size() == 2)
                      || ((command == "readings" || command == "setups") && rest.size() == 3)
                      || nominal.has_value() || check.has_value() || fit.has_value();
    if (!fits) {
        for (const std::string* problem :
             {&checkArguments.problem, &nominalArguments.problem, &fitArguments.problem})
            if (!problem->empty())
                err << "orv-calc: " << *problem << "\n\n";
        err << kUsage;
        return ExitStatus::WrongUsage;
    }
    // The commands that write a document take "-" as standard output too.
    std::vector<std::string> files(rest.begin(), rest.end());
    if (command != "export" && files.size() == 2)
        files[1] = OutputPath(files[1]);
    if (command == "readings" || command == "setups")
        files[2] = OutputPath(files[2]);
    try {
        // Every command computes or formats on every core: the helpers start
        // now, to have their cores by the time the first batch is read.
        StartHelpers();
        if (check)
            return Check(*check, out) ? ExitStatus::Findings : ExitStatus::Success;
        if (fit)
            Fit(*fit, out);
        else if (exported)
            Export(*exported, out);
        else if (command == "recompute")
            Recompute(files, err);
        else if (command == "convert")
            Convert(files, err);
        else if (nominal)
            Nominal(*nominal, err);
        else if (command == "readings")
            Readings(files, err);
        else if (command == "setups")
            SetUps(files, err);
        else
            Import(files, err);
    } catch (const CommandFailure& failure) {
        err << "orv-calc: " << failure.what() << '\n';
        return ExitStatus::BadData;
    } catch (const UsageFailure& failure) {
        err << "orv-calc: " << failure.what() << '\n';
        return ExitStatus::WrongUsage;
    } catch (const std::bad_alloc&) {
        err << "orv-calc: not enough memory for " << rest[0] << '\n';
        return ExitStatus::BadData;
    } catch (const std::exception& error) {
        err << "orv-calc: " << error.what() << '\n';
        return ExitStatus::BadData;
    }
    return ExitStatus::Success;
}

} // namespace orv::cli
