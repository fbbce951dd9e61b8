// orv-calc-report: orv-calc's report command, in a program of its own so
// that orv-calc's other commands never load Qt. orv-calc reads the
// arguments and runs it with them; it reads them again with the same
// table. It paints the measurement report of a club data file into a PDF,
// offscreen, page by page straight into the new file, which replaces the
// output whole or not at all. The output is opened before Qt starts, so
// that a descriptor it names is the one handed over, not one of Qt's.
//   orv-calc-report IN.orv OUT.pdf [--u-...] [--only ROW] [--units UNIT]
#include "cli/command_options.h"
#include "cli/judged_document.h"
#include "cli/report_program.h"
#include "clubs/whole_file.h"
#include "ui/report/measurement_report.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The PDF writer's device: every byte goes on into the new file as the
// pages are painted. A failure stops the writing and is kept for the end.
class NewFileDevice : public QIODevice {
public:
    explicit NewFileDevice(orv::WholeFileWriter& file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly);
    }

    [[nodiscard]] const std::string& Failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_failure.empty())
            return -1;
        try {
            m_file.Write(std::string_view(data, static_cast<std::size_t>(size)));
            return size;
        } catch (const std::system_error& error) {
            m_failure = error.what();
            return -1;
        }
    }

private:
    orv::WholeFileWriter& m_file;
    std::string m_failure;
};

// Where the program's own messages go: standard error, and once Qt starts,
// a copy of it.
FILE* g_messages = stderr;

// Qt's own lines (a missing XDG_RUNTIME_DIR) and the picture decoders'
// (libpng writes its errors straight to standard error) say nothing a
// report's reader can act on, and the report names a picture it cannot
// read itself: while Qt runs, standard error goes nowhere and the
// program's messages go to a copy of it.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(g_messages, "orv-calc: %s\n", qUtf8Printable(message));
}

void KeepMessagesApart()
{
    const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (copy < 0 || nowhere < 0)
        return;
    if (FILE* messages = ::fdopen(copy, "w")) {
        std::setvbuf(messages, nullptr, _IONBF, 0);
        g_messages = messages;
        ::dup2(nowhere, STDERR_FILENO);
    }
    ::close(nowhere);
    qInstallMessageHandler(QuietQt);
}

// The pages painted so far, on one line of standard error rewritten in
// place, when that is a terminal (orv-calc's, which it passes on); nothing
// otherwise, so that a log gets no lines of progress.
std::function<bool(int, int)> ProgressOnTerminal()
{
    const char* onTerminal = std::getenv(orv::cli::kProgressVariable);
    if (::isatty(::fileno(g_messages)) == 0
        && (onTerminal == nullptr || std::string_view(onTerminal) != "1"))
        return {};
    return [last = -1](int done, int pages) mutable {
        const int percent = static_cast<int>(100LL * done / pages);
        if (percent != last) {
            last = percent;
            std::fprintf(g_messages, "\rorv-calc: page %d of %d (%d%%)%s", done, pages, percent,
                         done == pages ? "\n" : "");
        }
        return true;
    };
}

int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "orv-calc: %s\n\n", problem.c_str());
    std::fputs(orv::cli::kReportUsage, stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(g_messages, "orv-calc: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    orv::cli::EndWithOrvCalc();
    const std::vector<std::string> words(argv + 1, argv + argc);
    const orv::cli::ReportArguments arguments = orv::cli::ReadReportArguments(words);
    if (!arguments.request)
        return Usage(arguments.problem);
    const orv::cli::ReportCommand& request = *arguments.request;
    const int only = request.only;

    auto read = orv::cli::ReadJudgedDocument(request.input, request.frame);
    if (const auto* problem = std::get_if<std::string>(&read))
        return Fail(*problem);
    orv::cli::JudgedDocument& document = std::get<orv::cli::JudgedDocument>(read);
    const orv::ClubList& clubs = document.clubs;
    if (only > clubs.HighestIndex())
        return Fail("--only " + std::to_string(only) + ": " + request.input + " holds "
                    + std::to_string(clubs.HighestIndex()) + " heads");

    const auto decision = orv::cli::DecisionRuleToJudgeBy(request.decision, document.decision);
    if (const auto* problem = std::get_if<std::string>(&decision))
        return Fail(request.input + ": " + *problem);

    orv::RemoveNewFilesOnSignals();
    std::optional<orv::WholeFileWriter> file;
    try {
        file.emplace(request.output);
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepMessagesApart();
    QGuiApplication app(argc, argv);
    orv::ui::ReportRequest report;
    report.documentName = QFileInfo(QString::fromStdString(request.input)).fileName();
    report.uncertainties = request.uncertainties;
    report.frame = document.frame;
    report.decision = std::get<orv::DecisionRule>(decision);
    report.headTypes = std::move(document.headTypes);
    report.nominals = std::move(document.nominals);
    report.units.moment = request.unit;
    report.readings = std::move(document.readings);
    report.fixture = std::move(document.fixture);
    report.calibration = document.calibration;
    for (int row = 1; row <= clubs.HighestIndex(); ++row)
        if (only == 0 || row == only)
            report.rows.push_back(row);

    report.pictureProblem = [](int row, const QString& why) {
        std::fprintf(g_messages, "orv-calc: row %d: %s\n", row, qUtf8Printable(why));
    };

    NewFileDevice device(*file);
    {
        QPdfWriter writer(&device);
        writer.setPageLayout(orv::ui::DefaultReportLayout());
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("ORV"));
        writer.setTitle(QStringLiteral("Measurement report: ") + report.documentName);
        orv::ui::PaintReport(writer, clubs, report, ProgressOnTerminal());
    }
    if (!device.Failure().empty())
        return Fail(device.Failure());
    try {
        file->Commit();
    } catch (const std::system_error& error) {
        return Fail(error.what());
    }
    return 0;
}
