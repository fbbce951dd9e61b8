// The lab's archive: every head a lab has published, in PostgreSQL, as
// append-only revisions with who published them and who signed them off.
// The workbook stays the file format; the archive is where finished work
// goes and where anyone finds it again.
#pragma once

#include "archive/connection.h"
#include "clubs/archive_origin.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_nominal.h"
#include "clubs/head_readings.h"
#include "clubs/head_type.h"
#include "workbook/workbook.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::archive {

// A head's id in the archive: lab/ClubNo/Serial.
[[nodiscard]] std::string HeadId(const std::string& lab, const std::string& clubNo,
                                 const std::string& serial);

// One revision of a head as the archive keeps it. Texts are UTF-8.
struct RevisionRow {
    std::size_t slot = 0; // in the published workbook
    std::string lab;
    std::string clubNo;
    std::string serial;
    std::string record; // the club record's bytes exactly as the workbook keeps them
    HeadType type = HeadType::Unspecified;
    std::optional<HeadNominal> nominal;
    HeadReadings readings;
    std::string lot;        // at most 64 characters; empty when not stated
    std::string measuredAt; // ISO 8601 date-time as the workbook holds it; empty when not stated
};

// The row of the head in `slot` of `workbook`, published by `lab`: the one
// place where a head of a document becomes a revision (its record, type,
// nominal, readings by quantity and by set-up, lot, Serial and time of
// measurement). Throws ArchiveError for a text the club record cannot hold.
[[nodiscard]] RevisionRow RevisionRowOf(const Workbook& workbook, std::size_t slot,
                                        const std::string& lab);

// What a published workbook states for all its heads.
struct Publication {
    std::string name; // the workbook's file name
    std::string lab;
    std::string instrument;
    std::string frame;
    std::string notes;
    std::optional<StoredUncertainties> uncertainties;
    std::optional<CalibrationCheck> calibration;
    std::string decision;      // the decision rule's name; empty when none
    std::vector<SetUp> setUps; // the fixture's set-ups beyond the standard six
};

// The publication of `workbook` as `name`, by `lab` on `instrument`.
[[nodiscard]] Publication PublicationOf(const Workbook& workbook, const std::string& name,
                                        const std::string& lab, const std::string& instrument);

struct PushCount {
    std::size_t published = 0;
    std::size_t unchanged = 0;
};

// The longest a push waits for heads another session holds.
inline constexpr std::chrono::milliseconds kPushLockWait{60000};

// Another session held heads of the push longer than the push waits.
class LockTimeout : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// Publishes each row as a new revision of its head where its content
// changed since the head's latest revision, all in one transaction: all
// or nothing. Two pushes of one head wait for each other, so each gets its
// revision in order, but for `lockWait` at most. Throws ArchiveError
// (ServerRefusal, LostConnection, LockTimeout) with nothing published.
PushCount Push(Connection& connection, const Publication& publication,
               std::span<const RevisionRow> rows,
               std::chrono::milliseconds lockWait = kPushLockWait);

// What pull, search and sign-offs filter on: each stated filter must hold
// for a head's latest revision.
struct Filters {
    std::optional<std::string> lab;
    std::optional<std::string> lot;
    std::optional<std::string> clubNo;
    std::optional<std::string> serial;
    std::optional<std::string> since; // YYYY-MM-DD: published on or after
    std::optional<std::string> until; // YYYY-MM-DD: published on or before
    std::optional<std::string> instrument;
    std::optional<std::string> publishedBy;
    bool signedOff = false;
    std::vector<std::string> ids; // the heads' ids; any head when empty
    std::optional<std::int64_t> limit;
};

// More heads match than a workbook holds.
class TooManyHeads : public ArchiveError {
public:
    TooManyHeads(std::int64_t matched, std::int64_t taken);
    [[nodiscard]] std::int64_t matched() const noexcept { return m_matched; }

private:
    std::int64_t m_matched;
};

struct Pulled {
    Workbook workbook;
    // What the heads' published workbooks did not agree on ("frame",
    // "notes", "instrument uncertainties", "calibration check", "decision
    // rule", "set-ups"), which the workbook then does not state.
    std::vector<std::string> differing;
    std::size_t publications = 0;
};

// The latest revision of each matching head, in the order the heads came
// into the archive, as a workbook that opens like any other. Throws
// TooManyHeads when more than a workbook holds would be taken.
[[nodiscard]] Pulled Pull(Connection& connection, const Filters& filters);

// A matching head and its latest revision; times in UTC, ISO 8601.
struct HeadSummary {
    std::string id;
    std::string clubNo;
    std::string serial;
    std::string lot;
    int revision = 0;
    std::string publishedBy;
    std::string publishedAt;
    std::string signedBy; // the latest sign-off of that revision; empty when none
    std::string signedAt;
};
[[nodiscard]] std::vector<HeadSummary> Search(Connection& connection, const Filters& filters);

// One event of a head's history.
struct LogEntry {
    int revision = 0;
    std::string event; // "published" or "signed off"
    std::string by;
    std::string at;
    std::string workbook; // the publication's name
    std::string comment;  // a sign-off's
};
// Every revision and sign-off of the head, oldest first; throws ArchiveError
// when the archive holds no such head.
[[nodiscard]] std::vector<LogEntry> Log(Connection& connection, const std::string& headId);

// Signs off revision `revision` of the head (its latest when none) as the
// connected role; gives the revision signed. Throws ArchiveError when there
// is no such revision, ServerRefusal when the database refuses.
int SignOff(Connection& connection, const std::string& headId, std::optional<int> revision,
            const std::string& comment);

} // namespace orv::archive
