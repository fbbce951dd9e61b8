// Choosing between the two document formats, so that every reader and
// writer of a document (the window, orv-calc, the report) decides alike.
#include "workbook/document_file.h"

#include "clubs/club_file.h"

#include <algorithm>
#include <cctype>

namespace orv {

bool IsWorkbookFileName(std::string_view path)
{
    constexpr std::string_view kEnding = ".orvw";
    // The size test runs first, so a path shorter than the ending is refused before anything is
    // compared; then each of the last five characters is lowered and matched against the
    // all-lowercase ending, so "a.ORVW" and "a.Orvw" both match while "a.orv" does not.
    return path.size() >= kEnding.size()
           && std::equal(kEnding.begin(), kEnding.end(), path.end() - kEnding.size(),
                         [](char ending, char c) {
                             // The cast to unsigned char keeps std::tolower defined for characters
                             // with the high bit set, such as the bytes of a UTF-8 path.
                             return ending == std::tolower(static_cast<unsigned char>(c));
                         });
}

DocumentFormat FormatForName(std::string_view path)
{
    return IsWorkbookFileName(path) ? DocumentFormat::Workbook : DocumentFormat::ClubData;
}

DocumentFormat FormatOfFile(const std::filesystem::path& path)
{
    return BeginsAsSqlite(path) || IsWorkbookFileName(path.string()) ? DocumentFormat::Workbook
                                                                     : DocumentFormat::ClubData;
}

Document ReadDocument(const std::filesystem::path& path)
{
    Document document;
    document.Format = FormatOfFile(path);
    // A club data file fills only the slots; Extras keeps its default value.
    if (document.Format == DocumentFormat::ClubData) {
        document.Slots = ReadDataFile(path);
        return document;
    }
    Workbook workbook = ReadWorkbook(path);
    document.Slots = std::move(workbook.Slots);
    document.Extras = std::move(workbook.Extras);
    return document;
}

void SaveDocument(const std::filesystem::path& path, DocumentFormat format,
                  std::span<const ClubRecord> slots, const WorkbookExtras& extras)
{
    if (format == DocumentFormat::Workbook)
        SaveWorkbook(path, slots, extras);
    else
        SaveDataFile(path, slots);
}

std::string CountsText(const std::vector<KindCount>& kinds)
{
    std::string text;
    for (const KindCount& kind : kinds)
        text += (text.empty() ? "" : ", ") + std::to_string(kind.count) + " " + kind.kind;
    return text;
}

} // namespace orv
