// The ORV workbook (.orvw): ORV's own document format, an SQLite database
// that holds the club list exactly as the club data file does and what the
// club data file has no place for (the measuring frame, the instrument's
// uncertainties, notes). The club data file stays byte for byte what other
// programs read; the workbook grows by schema versions instead.
//
// Saving builds the whole database in memory in one transaction and writes
// its bytes whole or not at all, as the club data file is written. Reading
// takes the file's bytes and opens them read-only, so the file is never
// changed, and refuses anything that is not a whole workbook of a version
// this program knows.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// PRAGMA application_id of every workbook: "ORVW" in ASCII.
inline constexpr std::int32_t kWorkbookApplicationId = 0x4F525657;
// PRAGMA user_version of the workbooks this program writes; it reads every
// version from 1 up to it.
inline constexpr int kWorkbookSchemaVersion = 7;

class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,       // no such file, not a usable file name, or not a regular file
        CannotRead,       // the system failed a read
        NotWorkbook,      // not SQLite, or SQLite of another application
        Damaged,          // a damaged page, a missing table, a value of the wrong kind
        Newer,            // a schema version newer than this program knows
        TextNotStorable,  // a text the club record cannot hold
        CannotWrite,      // the file system refused the save
        ValueNotStorable, // a number this program's reader would refuse
    };

    WorkbookError(Kind kind, const std::string& description);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// The instrument's standard uncertainties as used for the document's heads;
// the same quantities orv-calc's --u-... options give.
struct StoredUncertainties {
    double Mass = 0;    // g
    double Centre = 0;  // mm, each coordinate of the centre of mass
    double Reading = 0; // kg-cm^2, or % of the reading
    bool ReadingInPercent = false;
    double Volume = 0;   // cc
    double LieAngle = 0; // degrees

    friend bool operator==(const StoredUncertainties&, const StoredUncertainties&) = default;
};

// What a workbook holds beside the heads. Texts are UTF-8.
struct WorkbookExtras {
    // The measuring frame: the name of its preset ("lie-0", "entered-lie",
    // "fixed-lie=DEG"); empty when the document states none.
    std::string Frame;
    std::optional<StoredUncertainties> Uncertainties;
    std::string Notes;
    // Each slot's type, CAD nominal, repeated readings and lot. A workbook
    // of version 1 states no types, one older than version 3 no nominals,
    // one from before readings were kept no readings, one from before lots
    // were kept no lots.
    HeadExtrasList Heads;
    // The reference body's certificate and the readings taken of it.
    std::optional<CalibrationCheck> Calibration;
    // The decision rule's name ("zones", "probability=0.95"); empty when
    // the document states none.
    std::string Decision;
    // The fixture's set-ups beyond the standard six, in the order they were
    // defined; none in a workbook older than version 6.
    std::vector<SetUp> SetUps;

    friend bool operator==(const WorkbookExtras&, const WorkbookExtras&) = default;
};

// A kind of workbook-only data and how many of it a document holds.
struct KindCount {
    std::string kind; // "frame", "instrument uncertainties", "notes", "head types",
                      // "nominals", "readings", "calibration check", "set-ups",
                      // "lots", "decision rule"
    std::size_t count = 0;
};

// What a club data file could not keep of `extras`, kind by kind, in a
// fixed order; empty when it would keep everything.
[[nodiscard]] std::vector<KindCount> WorkbookOnlyData(const WorkbookExtras& extras);

struct Workbook {
    std::vector<ClubRecord> Slots; // slot 0 first
    WorkbookExtras Extras;
};

// Whether the file at `path` begins as every SQLite database does; false
// when it cannot be read.
[[nodiscard]] bool BeginsAsSqlite(const std::filesystem::path& path);

// Reads the workbook at `path` through a read-only connection that never
// changes the file. Throws CannotOpen (also for a folder, a FIFO or a
// device), CannotRead, NotWorkbook, Damaged or Newer.
[[nodiscard]] Workbook ReadWorkbook(const std::filesystem::path& path);

// The same workbook with its heads as the club data file's bytes, for work
// that passes stored records through.
struct WorkbookAsClubData {
    std::string clubData;
    WorkbookExtras extras;
};
[[nodiscard]] WorkbookAsClubData ReadWorkbookAsClubData(const std::filesystem::path& path);

// The fixture's set-ups: the six standard ones, then the document's own.
[[nodiscard]] std::vector<SetUp> FixtureOf(const WorkbookExtras& extras);

// A workbook from its bytes (EncodeWorkbook's), as ReadWorkbook reads a
// file's; `name` stands for the file in the messages.
[[nodiscard]] Workbook DecodeWorkbook(std::string_view bytes, const std::string& name);

// The bytes of a workbook of `slots` and `extras`; throws TextNotStorable
// naming the slot and the field.
[[nodiscard]] std::string EncodeWorkbook(std::span<const ClubRecord> slots,
                                         const WorkbookExtras& extras);
// Writes the workbook to `path`, replacing it whole or not at all; throws
// TextNotStorable or ValueNotStorable (nothing written: no workbook is
// written that its reader refuses), or CannotWrite.
void SaveWorkbook(const std::filesystem::path& path, std::span<const ClubRecord> slots,
                  const WorkbookExtras& extras);

} // namespace orv
