// Fuzzes the workbook reader: any file either is refused with a
// WorkbookError or reads to heads that both readings agree on and that a
// save and a second reading give back byte for byte.
#include "clubs/club_file.h"
#include "tests/support/test_files.h"
#include "workbook/workbook.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Files of this process's own, rewritten for every input.
    static const orv::testing::TemporaryFolder folder;
    const std::filesystem::path input = folder.path() / "in.orvw";
    const std::filesystem::path again = folder.path() / "again.orvw";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    orv::Workbook read;
    try {
        read = orv::ReadWorkbook(input);
    } catch (const orv::WorkbookError&) {
        return 0;
    }
    const std::string clubData = orv::EncodeClubData(read.Slots);
    if (orv::ReadWorkbookAsClubData(input).clubData != clubData)
        std::abort();
    orv::SaveWorkbook(again, read.Slots, read.Extras);
    const orv::Workbook second = orv::ReadWorkbook(again);
    if (orv::EncodeClubData(second.Slots) != clubData)
        std::abort();
    return 0;
}
