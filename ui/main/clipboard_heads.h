// Heads on the clipboard in two forms at once: the tab-separated text a
// spreadsheet takes (clipboard_text.h), and ORV's own form, the heads as a
// workbook holds them, so that a paste into another document keeps each
// head's record bit for bit with its extras (type, CAD nominal, readings,
// lot).
#pragma once

#include "clubs/club_record.h"
#include "clubs/head_extras.h"

#include <QString>

#include <optional>
#include <vector>

class QMimeData;

namespace orv::ui {

class ClubTable;

// The MIME type of ORV's own form.
inline constexpr char kHeadsMimeType[] = "application/x-orv-heads";

struct CopiedHeads {
    std::vector<ClubRecord> clubs;
    std::vector<HeadExtras> heads; // empty, or one for each club
};

// The heads in these slots, in this order, in both forms, under the
// grids' headers; the clipboard takes it over.
[[nodiscard]] QMimeData* HeadsMimeData(const ClubTable& table, const std::vector<int>& slots);

// The heads of ORV's own form; nothing when the data holds none, or what it
// holds cannot be read (the text is then what a paste takes).
[[nodiscard]] std::optional<CopiedHeads> ReadCopiedHeads(const QMimeData& data);

} // namespace orv::ui
