// The workbook's public face, over its parts in workbook/internal/: the
// SQLite handles, the schema and its migrations, the file's bytes, the
// reader (with the reader of versions 1 to 4 on its own), and the writer.
#include "workbook/workbook.h"

#include "clubs/input_file.h"
#include "clubs/whole_file.h"
#include "workbook/internal/file_bytes.h"
#include "workbook/internal/reader.h"
#include "workbook/internal/writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace orv {

using namespace workbook_internal;

WorkbookError::WorkbookError(Kind kind, const std::string& description)
    : std::runtime_error(description)
    , m_kind(kind)
{
}

std::vector<KindCount> WorkbookOnlyData(const WorkbookExtras& extras)
{
    std::vector<KindCount> kinds;
    if (!extras.Frame.empty())
        kinds.push_back({"frame", 1});
    if (extras.Uncertainties)
        kinds.push_back({"instrument uncertainties", 1});
    if (!extras.Notes.empty())
        kinds.push_back({"notes", 1});
    const std::size_t stated = extras.Heads.CountStating(
        [](const HeadExtras& head) { return head.type != HeadType::Unspecified; });
    if (stated > 0)
        kinds.push_back({"head types", stated});
    const std::size_t nominals = extras.Heads.CountStating(
        [](const HeadExtras& head) { return head.nominal.has_value(); });
    if (nominals > 0)
        kinds.push_back({"nominals", nominals});
    const std::size_t read = extras.Heads.CountStating(
        [](const HeadExtras& head) { return !head.readings.Empty(); });
    if (read > 0)
        kinds.push_back({"readings", read});
    if (extras.Calibration)
        kinds.push_back({"calibration check", 1});
    if (!extras.SetUps.empty())
        kinds.push_back({"set-ups", extras.SetUps.size()});
    const std::size_t lots = extras.Heads.CountStating(
        [](const HeadExtras& head) { return !head.lot.Empty(); });
    if (lots > 0)
        kinds.push_back({"lots", lots});
    if (!extras.Decision.empty())
        kinds.push_back({"decision rule", 1});
    return kinds;
}

std::vector<SetUp> FixtureOf(const WorkbookExtras& extras)
{
    std::vector<SetUp> fixture = StandardFixture();
    fixture.insert(fixture.end(), extras.SetUps.begin(), extras.SetUps.end());
    return fixture;
}

bool BeginsAsSqlite(const std::filesystem::path& path)
{
    try {
        InputFile file(path);
        std::array<std::byte, kSqliteMagic.size()> start{};
        std::size_t got = 0;
        while (got < start.size()) {
            const std::size_t read = file.Read(std::span(start).subspan(got));
            if (read == 0)
                return false;
            got += read;
        }
        return std::memcmp(start.data(), kSqliteMagic.data(), start.size()) == 0;
    } catch (const InputFileError&) {
        return false;
    }
}

WorkbookAsClubData ReadWorkbookAsClubData(const std::filesystem::path& path)
{
    WorkbookAsClubData read;
    ClubDataOfHeads heads(read.clubData);
    read.extras = ReadWhole(path, heads);
    return read;
}

Workbook ReadWorkbook(const std::filesystem::path& path)
{
    Workbook workbook;
    SlotsOfHeads heads(workbook.Slots);
    workbook.Extras = ReadWhole(path, heads);
    return workbook;
}

Workbook DecodeWorkbook(std::string_view bytes, const std::string& name)
{
    FileBytes copy;
    try {
        copy.data.reset(new unsigned char[std::max<std::size_t>(bytes.size(), 1)]);
    } catch (const std::bad_alloc&) {
        Fail(WorkbookError::Kind::CannotRead, name, "is too large to read into memory");
    }
    std::memcpy(copy.data.get(), bytes.data(), bytes.size());
    copy.size = bytes.size();
    CheckHeader(std::span<const unsigned char>(copy.data.get(), copy.size), name);
    Workbook workbook;
    SlotsOfHeads heads(workbook.Slots);
    workbook.Extras = ReadBytes(copy, name, heads);
    return workbook;
}

std::string EncodeWorkbook(std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    const Database database = BuildWorkbook(slots, extras);
    return std::string(BytesOf(database.get()));
}

void SaveWorkbook(const std::filesystem::path& path, std::span<const ClubRecord> slots,
                  const WorkbookExtras& extras)
{
    const Database database = BuildWorkbook(slots, extras);
    try {
        WholeFileWriter file(path);
        file.Write(BytesOf(database.get()));
        file.Commit();
    } catch (const std::system_error& error) {
        throw WorkbookError(WorkbookError::Kind::CannotWrite, error.what());
    }
}

} // namespace orv
