// A document in either of ORV's formats: the club data file (.orv), which
// other programs read and which holds the club list only, and the workbook
// (.orvw), which holds the club list and everything else. What a file is
// goes by its content when it is read, and by its name when it is written.
#pragma once

#include "clubs/club_record.h"
#include "workbook/workbook.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class DocumentFormat { ClubData, Workbook };

// A path names a workbook when it ends in ".orvw" in any letter case.
[[nodiscard]] bool IsWorkbookFileName(std::string_view path);
// The format a file of this name is written in: a workbook for a workbook's
// name, the club data file for every other.
[[nodiscard]] DocumentFormat FormatForName(std::string_view path);

// The format of the file at `path` by its content: a workbook when it
// begins as an SQLite database (whatever its name), or when it has a
// workbook's name (so that a damaged one is refused as a workbook, not read
// as club data); the club data file otherwise, and when it cannot be read
// (its reader then says why).
[[nodiscard]] DocumentFormat FormatOfFile(const std::filesystem::path& path);

struct Document {
    std::vector<ClubRecord> Slots; // slot 0 first
    WorkbookExtras Extras;         // empty for a club data file
    DocumentFormat Format = DocumentFormat::ClubData;
};

// Reads the document at `path` in the format its content has; throws
// ClubFileError or WorkbookError.
[[nodiscard]] Document ReadDocument(const std::filesystem::path& path);

// Writes the slots (and, into a workbook, the extras) to `path` in `format`,
// whole or not at all; throws ClubFileError or WorkbookError. Writing a club
// data file drops the extras: ask first (WorkbookOnlyData).
void SaveDocument(const std::filesystem::path& path, DocumentFormat format,
                  std::span<const ClubRecord> slots, const WorkbookExtras& extras);

// "1 frame, 1 instrument uncertainties, 1 notes": what `kinds` counts, for
// messages; empty when there is nothing.
[[nodiscard]] std::string CountsText(const std::vector<KindCount>& kinds);

} // namespace orv
