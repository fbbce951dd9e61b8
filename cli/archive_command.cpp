// Each archive command connects, checks the archive's version and does one
// thing; every failure is one line naming the connection without its
// password, and exit status 1.
#include "cli/archive_command.h"

#include "archive/archive.h"
#include "archive/schema.h"
#include "cli/csv.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <variant>

namespace orv::cli {
namespace {

using archive::ArchiveError;
using archive::Connection;

// One command's shape: Read matches the first word against `command`, checks the count of plain
// arguments against `files`, and admits only the options listed here.
struct Form {
    const char* command;
    std::size_t files; // the arguments that are not options, CONNINFO included
    std::vector<const char*> options;
};

// Filters shared by pull and search; FiltersOf reads each of them. Only --signed-off takes no
// value.
const std::vector<const char*> kFilterOptions = {
    "--lab",   "--lot",        "--club-no",      "--serial",     "--since",
    "--until", "--instrument", "--published-by", "--signed-off", "--limit"};

// Push takes the workbook first and CONNINFO second, while pull takes CONNINFO first and the
// workbook to write second. Push, Pull and the rest index `files` in that order.
const std::array<Form, 6> kForms = {{
    {"init", 1, {}},
    {"push", 2, {"--lab", "--instrument"}},
    {"pull", 2, kFilterOptions},
    {"search", 1, kFilterOptions},
    {"log", 1, {"--head"}},
    {"sign", 1, {"--head", "--revision", "--comment"}},
}};

// Read stores a flag as an empty string and consumes no value after it; FiltersOf then tests only
// whether it is present.
bool IsFlag(std::string_view option) { return option == "--signed-off"; }

// `form` points into the static kForms table, so it stays valid after Read returns. The
// transparent comparator lets Option look up a string_view without building a string.
struct Arguments {
    const Form* form = nullptr;
    std::vector<std::string> files;
    std::map<std::string, std::string, std::less<>> options;
};

// The arguments, or what is wrong with them.
std::variant<Arguments, std::string> Read(std::span<const std::string> words)
{
    // No words yields an empty problem; RunArchive's usage then prints only the usage text,
    // without an "orv-calc:" line.
    if (words.empty())
        return std::string();
    Arguments read;
    // Command names are distinct, so at most one form matches.
    for (const Form& form : kForms) {
        if (words[0] == form.command)
            read.form = &form;
    }
    if (read.form == nullptr)
        return "\"" + words[0] + "\" is no archive command";
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Anything not starting with "--", and a bare "--", counts as a plain argument. So "--" is
        // an argument here, not an end of options.
        if (!word.starts_with("--") || word == "--") {
            read.files.push_back(word);
            continue;
        }
        // An option is checked only against this command's list, so for example --head given to
        // push is refused.
        const auto known = std::ranges::find_if(read.form->options,
                                                [&word](const char* o) { return word == o; });
        if (known == read.form->options.end())
            return word + ": not an option of archive " + read.form->command;
        if (read.options.contains(word))
            return word + ": it is given more than once";
        if (IsFlag(word)) {
            read.options[word] = "";
            continue;
        }
        // The value is simply the next word, even one that starts with "--": "--lab --lot" sets
        // --lab to "--lot".
        if (i + 1 >= words.size())
            return word + ": it needs a value";
        read.options[word] = words[++i];
    }
    // The count is checked only after every word is read, so an option error is reported before a
    // wrong count of arguments.
    if (read.files.size() != read.form->files)
        return std::string("archive ") + read.form->command + " takes "
               + (read.form->files == 1 ? "CONNINFO" : "two arguments") + " and options";
    // Log and Sign dereference the --head option without checking it, which this rule makes safe.
    if ((read.form->command == std::string_view("log")
         || read.form->command == std::string_view("sign"))
        && !read.options.contains("--head"))
        return "--head: archive " + std::string(read.form->command) + " needs it";
    return read;
}

std::optional<std::string> Option(const Arguments& arguments, std::string_view name)
{
    const auto found = arguments.options.find(name);
    return found == arguments.options.end() ? std::nullopt : std::optional(found->second);
}

// A whole number from 1 up, or what is wrong with it.
std::variant<std::int64_t, std::string> Count(const std::string& option, const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text ("12x"), and the `value < 1` check rejects "0" and
    // negatives. from_chars reports overflow as an error and does not accept a leading '+' or
    // whitespace.
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return option + ": \"" + text + "\" is not a whole number from 1 up";
    return value;
}

std::variant<archive::Filters, std::string> FiltersOf(const Arguments& arguments)
{
    archive::Filters filters;
    filters.lab = Option(arguments, "--lab");
    filters.lot = Option(arguments, "--lot");
    filters.clubNo = Option(arguments, "--club-no");
    filters.serial = Option(arguments, "--serial");
    filters.since = Option(arguments, "--since");
    filters.until = Option(arguments, "--until");
    filters.instrument = Option(arguments, "--instrument");
    filters.publishedBy = Option(arguments, "--published-by");
    filters.signedOff = Option(arguments, "--signed-off").has_value();
    // regex_match needs the whole text to fit, but it checks only the digit pattern, not whether
    // the month or day is in range.
    static const std::regex kDate("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    for (const auto& [name, date] :
         {std::pair{"--since", filters.since}, std::pair{"--until", filters.until}}) {
        if (date && !std::regex_match(*date, kDate))
            return std::string(name) + ": \"" + *date + "\" is not a date (YYYY-MM-DD)";
    }
    // A --limit of zero or less, or a non-number, becomes the problem returned in place of the
    // filters.
    if (const std::optional<std::string> limit = Option(arguments, "--limit")) {
        const auto count = Count("--limit", *limit);
        if (const auto* problem = std::get_if<std::string>(&count))
            return *problem;
        filters.limit = std::get<std::int64_t>(count);
    }
    return filters;
}

// Failure carries a message that is already worded for the user. RunArchive catches it as a
// std::exception and exits with BadData, whereas std::invalid_argument leads to the usage text.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each field goes through AppendCsvField; fields are joined by commas and the line ends in CRLF.
// An empty list gives just "\r\n".
std::string CsvLine(std::initializer_list<std::string_view> fields)
{
    std::string line;
    for (const std::string_view field : fields) {
        if (!line.empty())
            line += ',';
        AppendCsvField(line, field);
    }
    return line + "\r\n";
}

// `done.from` 0 means the archive was created; equal versions mean nothing was changed.
void Init(const Arguments& arguments, std::ostream& out)
{
    Connection connection(arguments.files[0]);
    const archive::Initialized done = archive::InitArchive(connection);
    out << "archive at " << connection.Shown() << ": version " << done.to;
    if (done.from == done.to)
        out << ", as it was\n";
    else if (done.from == 0)
        out << ", created\n";
    else
        out << ", brought forward from version " << done.from << '\n';
}

void Push(const Arguments& arguments, std::ostream& out)
{
    const std::string& input = arguments.files[0];
    const std::string lab = Option(arguments, "--lab").value_or("");
    // The lab is checked before the workbook is read or the archive contacted, because "/"
    // separates the parts of a head's id.
    if (lab.find('/') != std::string::npos)
        throw Failure("--lab: \"" + lab
                      + "\" holds a \"/\", which separates the parts of a"
                        " head's id");
    Workbook workbook;
    try {
        workbook = ReadWorkbook(input);
    } catch (const WorkbookError& error) {
        throw Failure(error.what());
    }
    std::vector<archive::RevisionRow> rows;
    rows.reserve(workbook.Slots.size());
    // Slot 0 is skipped; rows start at slot 1, so the reserve holds one more than is used.
    for (std::size_t slot = 1; slot < workbook.Slots.size(); ++slot)
        rows.push_back(archive::RevisionRowOf(workbook, slot, lab));
    const archive::Publication publication = archive::PublicationOf(
        workbook, std::filesystem::path(input).filename().string(), lab,
        Option(arguments, "--instrument").value_or(""));
    // The connection opens only after the workbook has been read, so a bad workbook fails without
    // contacting the archive.
    Connection connection(arguments.files[1]);
    archive::RequireArchive(connection);
    try {
        const archive::PushCount count = archive::Push(connection, publication, rows);
        out << "published " << count.published << ", unchanged " << count.unchanged << '\n';
    } catch (const archive::LostConnection& error) {
        throw Failure(std::string(error.what()) + " during the push; nothing was published");
    } catch (const archive::ServerRefusal& error) {
        throw Failure("the archive at " + connection.Shown() + " refused the push: " + error.what()
                      + "; nothing was published");
    }
}

// Problems with the filters are thrown as std::invalid_argument, which RunArchive answers with the
// usage text and WrongUsage.
archive::Filters Filters(const Arguments& arguments)
{
    auto filters = FiltersOf(arguments);
    if (const auto* problem = std::get_if<std::string>(&filters))
        throw std::invalid_argument(*problem);
    return std::get<archive::Filters>(filters);
}

void Pull(const Arguments& arguments, std::ostream& out, std::ostream& err)
{
    // The filters are validated before any connection is made.
    const archive::Filters filters = Filters(arguments);
    Connection connection(arguments.files[0]);
    archive::RequireArchive(connection);
    const archive::Pulled pulled = archive::Pull(connection, filters);
    // Differing publications only produce a warning on `err`; the workbook is still written and
    // the exit is Success.
    if (!pulled.differing.empty()) {
        std::string what;
        for (const std::string& kind : pulled.differing)
            what += (what.empty() ? "" : ", ") + kind;
        err << "orv-calc: the heads come from " << pulled.publications
            << " published workbooks that differ in " << what << "; " << arguments.files[1]
            << " states none of them\n";
    }
    try {
        SaveWorkbook(arguments.files[1], pulled.workbook.Slots, pulled.workbook.Extras);
    } catch (const WorkbookError& error) {
        throw Failure(error.what());
    }
    // Slot 0 is not counted among the heads pulled.
    out << "pulled " << pulled.workbook.Slots.size() - 1 << '\n';
}

void Search(const Arguments& arguments, std::ostream& out)
{
    const archive::Filters filters = Filters(arguments);
    Connection connection(arguments.files[0]);
    archive::RequireArchive(connection);
    // The whole CSV is built before it is written, so a failure partway through Search writes
    // nothing to `out`.
    std::string text = CsvLine({"Id", "ClubNo", "Serial", "Lot", "Revision", "PublishedBy",
                                "PublishedAt", "SignedOffBy", "SignedOffAt"});
    for (const archive::HeadSummary& head : archive::Search(connection, filters)) {
        text += CsvLine({head.id, head.clubNo, head.serial, head.lot, std::to_string(head.revision),
                         head.publishedBy, head.publishedAt, head.signedBy, head.signedAt});
    }
    out << text;
}

void Log(const Arguments& arguments, std::ostream& out)
{
    Connection connection(arguments.files[0]);
    archive::RequireArchive(connection);
    std::string text = CsvLine({"Revision", "Event", "By", "At", "Workbook", "Comment"});
    for (const archive::LogEntry& entry : archive::Log(connection, *Option(arguments, "--head")))
        text += CsvLine({std::to_string(entry.revision), entry.event, entry.by, entry.at,
                         entry.workbook, entry.comment});
    out << text;
}

void Sign(const Arguments& arguments, std::ostream& out)
{
    std::optional<int> revision;
    if (const std::optional<std::string> text = Option(arguments, "--revision")) {
        const auto count = Count("--revision", *text);
        if (const auto* problem = std::get_if<std::string>(&count))
            throw std::invalid_argument(*problem);
        // A revision above int's range is clamped to the largest int rather than overflowing on
        // conversion.
        revision = static_cast<int>(
            std::min<std::int64_t>(std::get<std::int64_t>(count), std::numeric_limits<int>::max()));
    }
    const std::string head = *Option(arguments, "--head");
    Connection connection(arguments.files[0]);
    archive::RequireArchive(connection);
    const int signedRevision = archive::SignOff(connection, head, revision,
                                                Option(arguments, "--comment").value_or(""));
    out << "signed off " << head << " revision " << signedRevision << '\n';
}

} // namespace

// Returns WrongUsage for bad arguments, BadData for any failure at run time, and Success
// otherwise.
ExitStatus RunArchive(std::span<const std::string> words, std::ostream& out, std::ostream& err)
{
    const auto read = Read(words);
    // Prints the problem, if there is one, followed by the full usage text.
    const auto usage = [&err](const std::string& problem) {
        if (!problem.empty())
            err << "orv-calc: " << problem << "\n\n";
        err << kArchiveUsage;
        return ExitStatus::WrongUsage;
    };
    if (const auto* problem = std::get_if<std::string>(&read))
        return usage(*problem);
    const Arguments& arguments = std::get<Arguments>(read);
    const std::string_view command = arguments.form->command;
    // The final else handles "sign", since Read admits only the six commands in kForms.
    try {
        if (command == "init")
            Init(arguments, out);
        else if (command == "push")
            Push(arguments, out);
        else if (command == "pull")
            Pull(arguments, out, err);
        else if (command == "search")
            Search(arguments, out);
        else if (command == "log")
            Log(arguments, out);
        else
            Sign(arguments, out);
    } catch (const std::invalid_argument& problem) {
        // Argument problems found after parsing, in the filters or --revision, get the same usage
        // answer as those Read finds.
        return usage(problem.what());
    } catch (const archive::ServerRefusal& error) {
        // A refusal is reported naming the command. This handler and the bad_alloc one come before
        // the general std::exception handler so that it does not catch them first.
        err << "orv-calc: the archive refused archive " << command << ": " << error.what() << '\n';
        return ExitStatus::BadData;
    } catch (const std::bad_alloc&) {
        err << "orv-calc: not enough memory for archive " << command << '\n';
        return ExitStatus::BadData;
    } catch (const std::exception& error) {
        err << "orv-calc: " << error.what() << '\n';
        return ExitStatus::BadData;
    }
    return ExitStatus::Success;
}

} // namespace orv::cli
