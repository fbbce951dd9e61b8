// Who may do what is the database's business, whatever the client does:
// grants give orv_reader its reading, orv_operator its publishing and
// orv_reviewer its signing; row-level security keeps a reviewer from
// signing off a revision they published; triggers stamp who published or
// signed and when (the session's role, the server's clock), and refuse
// every UPDATE, DELETE and TRUNCATE of the history, the owner's included.
#include "archive/schema.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace orv::archive {
namespace {

// One numbered step of the archive's schema. InitArchive walks kMigrations in array order, so the
// entries must stay in ascending version order.
struct Migration {
    // The archive version the database is at once this step's SQL has run.
    int version;
    // One constant text that may hold many statements. Execute sends it without parameters, so it
    // can carry no values from outside.
    const char* sql;
};

// Migration 1 builds the whole first schema. Roles belong to the server's whole cluster, not to
// one database, so a role that already exists is skipped rather than failing the migration.
// archive_version can hold at most one row, because its key column must be true. The step ends by
// inserting version 0 into that row, which InitArchive's UPDATE then overwrites with the version
// it reached.
constexpr std::array<Migration, 2> kMigrations = {{
    {1, R"sql(
DO $roles$
DECLARE
  role_name text;
BEGIN
  FOREACH role_name IN ARRAY ARRAY['orv_reader', 'orv_operator', 'orv_reviewer'] LOOP
    BEGIN
      EXECUTE format('CREATE ROLE %I NOLOGIN', role_name);
    EXCEPTION WHEN duplicate_object OR unique_violation THEN
      NULL;
    END;
  END LOOP;
END
$roles$;
GRANT orv_reader TO orv_operator;
GRANT orv_operator TO orv_reviewer;

CREATE SCHEMA orv_archive;
CREATE TABLE orv_archive.archive_version (
  only_row boolean PRIMARY KEY DEFAULT true CHECK (only_row),
  version integer NOT NULL
);
-- A workbook as published: where it came from and what holds for all its
-- heads. The instrument's uncertainties are NULL when the workbook states
-- none, the calibration's likewise.
CREATE TABLE orv_archive.workbooks (
  id bigserial PRIMARY KEY,
  name text NOT NULL,
  lab text NOT NULL,
  instrument text NOT NULL,
  frame text NOT NULL,
  notes text NOT NULL,
  u_mass float8,
  u_centre float8,
  u_reading float8,
  u_reading_in_percent boolean,
  u_volume float8,
  u_lie_angle float8,
  calibration_certificate float8,
  calibration_certificate_uncertainty float8,
  calibration_head float8[],
  calibration_tare float8[],
  published_by text NOT NULL,
  published_at timestamptz NOT NULL
);
-- The fixture's set-ups of a published workbook: each a named direction.
CREATE TABLE orv_archive.workbook_setups (
  workbook_id bigint NOT NULL REFERENCES orv_archive.workbooks,
  position integer NOT NULL,
  name text NOT NULL,
  direction float8[] NOT NULL,
  PRIMARY KEY (workbook_id, position),
  UNIQUE (workbook_id, name)
);
-- A head, as long as the lab keeps it: its id is lab/ClubNo/Serial. The
-- count of its revisions and the latest's content hash serialize two
-- pushes of the same head and tell an unchanged head.
CREATE TABLE orv_archive.heads (
  id text PRIMARY KEY,
  number bigint GENERATED ALWAYS AS IDENTITY UNIQUE,
  lab text NOT NULL,
  club_no text NOT NULL,
  serial text NOT NULL,
  revisions integer NOT NULL DEFAULT 0,
  latest_hash bytea,
  UNIQUE (lab, club_no, serial)
);
CREATE INDEX heads_serial ON orv_archive.heads (serial);
CREATE INDEX heads_club_no ON orv_archive.heads (club_no);
-- A head as published once: its club record's bytes exactly as the
-- workbook keeps them and everything the workbook keeps beside it.
CREATE TABLE orv_archive.head_revisions (
  id bigserial PRIMARY KEY,
  head_id text NOT NULL REFERENCES orv_archive.heads,
  revision integer NOT NULL CHECK (revision > 0),
  workbook_id bigint NOT NULL REFERENCES orv_archive.workbooks,
  slot integer NOT NULL,
  record bytea NOT NULL,
  head_type text NOT NULL
    CHECK (head_type IN ('unspecified', 'wood', 'hybrid', 'iron', 'wedge', 'putter', 'other')),
  nominal_mass float8,
  nominal_cm_x float8,
  nominal_cm_y float8,
  nominal_cm_z float8,
  nominal_txx float8,
  nominal_tyy float8,
  nominal_tzz float8,
  nominal_txy float8,
  nominal_tyz float8,
  nominal_tzx float8,
  tol_mass float8,
  tol_mass_percent boolean,
  tol_cm float8,
  tol_cm_percent boolean,
  tol_t float8,
  tol_t_percent boolean,
  lot text NOT NULL CHECK (char_length(lot) <= 64),
  serial text NOT NULL,
  measured_at timestamptz,
  content_hash bytea NOT NULL,
  published_by text NOT NULL,
  published_at timestamptz NOT NULL,
  UNIQUE (head_id, revision),
  UNIQUE (workbook_id, slot)
);
CREATE INDEX head_revisions_lot ON orv_archive.head_revisions (lot);
-- A revision's repeated readings: per quantity (or set-up) and kind, in
-- the order taken.
CREATE TABLE orv_archive.revision_readings (
  revision_id bigint NOT NULL REFERENCES orv_archive.head_revisions,
  quantity text NOT NULL,
  kind text NOT NULL CHECK (kind IN ('head', 'tare')),
  position integer NOT NULL,
  value float8 NOT NULL,
  PRIMARY KEY (revision_id, quantity, kind, position)
);
CREATE TABLE orv_archive.sign_offs (
  id bigserial PRIMARY KEY,
  revision_id bigint NOT NULL REFERENCES orv_archive.head_revisions,
  signed_by text NOT NULL,
  signed_at timestamptz NOT NULL,
  comment text NOT NULL DEFAULT ''
);
CREATE INDEX sign_offs_revision ON orv_archive.sign_offs (revision_id);

CREATE FUNCTION orv_archive.stamp_publication() RETURNS trigger LANGUAGE plpgsql AS $stamp$
BEGIN
  NEW.published_by := session_user;
  NEW.published_at := statement_timestamp();
  RETURN NEW;
END
$stamp$;
CREATE TRIGGER stamp_publication BEFORE INSERT ON orv_archive.workbooks
  FOR EACH ROW EXECUTE FUNCTION orv_archive.stamp_publication();
CREATE TRIGGER stamp_publication BEFORE INSERT ON orv_archive.head_revisions
  FOR EACH ROW EXECUTE FUNCTION orv_archive.stamp_publication();

CREATE FUNCTION orv_archive.stamp_sign_off() RETURNS trigger LANGUAGE plpgsql AS $stamp$
BEGIN
  NEW.signed_by := session_user;
  NEW.signed_at := statement_timestamp();
  RETURN NEW;
END
$stamp$;
CREATE TRIGGER stamp_sign_off BEFORE INSERT ON orv_archive.sign_offs
  FOR EACH ROW EXECUTE FUNCTION orv_archive.stamp_sign_off();

CREATE FUNCTION orv_archive.keep_history() RETURNS trigger LANGUAGE plpgsql AS $keep$
BEGIN
  RAISE EXCEPTION 'the archive never rewrites its history: % on % refused', TG_OP, TG_TABLE_NAME
    USING ERRCODE = 'insufficient_privilege';
END
$keep$;
DO $history$
DECLARE
  table_name text;
BEGIN
  FOREACH table_name IN ARRAY ARRAY['workbooks', 'workbook_setups', 'head_revisions',
                                    'revision_readings', 'sign_offs'] LOOP
    EXECUTE format('CREATE TRIGGER keep_history BEFORE UPDATE OR DELETE OR TRUNCATE'
                   ' ON orv_archive.%I FOR EACH STATEMENT'
                   ' EXECUTE FUNCTION orv_archive.keep_history()', table_name);
  END LOOP;
END
$history$;

ALTER TABLE orv_archive.sign_offs ENABLE ROW LEVEL SECURITY;
ALTER TABLE orv_archive.sign_offs FORCE ROW LEVEL SECURITY;
CREATE POLICY everyone_reads ON orv_archive.sign_offs FOR SELECT USING (true);
CREATE POLICY reviewers_sign_off_others ON orv_archive.sign_offs FOR INSERT TO orv_reviewer
  WITH CHECK (signed_by = session_user
              AND NOT EXISTS (SELECT 1 FROM orv_archive.head_revisions r
                              WHERE r.id = revision_id AND r.published_by = session_user));

REVOKE ALL ON ALL TABLES IN SCHEMA orv_archive FROM PUBLIC;
REVOKE ALL ON SCHEMA orv_archive FROM PUBLIC;
GRANT USAGE ON SCHEMA orv_archive TO orv_reader;
GRANT SELECT ON ALL TABLES IN SCHEMA orv_archive TO orv_reader;
GRANT INSERT ON orv_archive.workbooks, orv_archive.workbook_setups, orv_archive.heads,
  orv_archive.head_revisions, orv_archive.revision_readings TO orv_operator;
GRANT UPDATE (revisions, latest_hash) ON orv_archive.heads TO orv_operator;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA orv_archive TO orv_operator;
GRANT INSERT ON orv_archive.sign_offs TO orv_reviewer;
GRANT USAGE ON SEQUENCE orv_archive.sign_offs_id_seq TO orv_reviewer;
INSERT INTO orv_archive.archive_version (version) VALUES (0);
)sql"},
    // The decision rule a workbook states, and a head's time of measurement
    // as the workbook holds it (the timestamp beside it is for queries).
    {2, R"sql(
ALTER TABLE orv_archive.workbooks ADD COLUMN decision text NOT NULL DEFAULT '';
ALTER TABLE orv_archive.head_revisions ADD COLUMN measured_at_given text NOT NULL DEFAULT '';
)sql"},
}};
// Ties the last migration to the program's version. Raising kArchiveSchemaVersion without adding a
// migration, or adding one without raising it, stops the build.
static_assert(kMigrations.back().version == kArchiveSchemaVersion);

// The archive's version, or nothing when the database holds none.
std::optional<int> VersionOf(Connection& connection)
{
    // to_regclass yields NULL rather than an error for a missing table. A database without the
    // archive therefore gives one row saying false, instead of a ServerRefusal.
    const Result exists = connection.Run(
        "SELECT to_regclass('orv_archive.archive_version') IS NOT NULL");
    // The result comes in text format, where PostgreSQL writes a boolean as "t" or "f".
    if (exists.Text(0, 0) != "t")
        return std::nullopt;
    // Runs only once the table is known to exist.
    const Result version = connection.Run("SELECT version FROM orv_archive.archive_version");
    // The table's key allows at most one row. An existing table with no row counts as version 0,
    // like the row migration 1 inserts before InitArchive sets the real number.
    return version.Rows() == 1 ? std::stoi(version.Text(0, 0)) : 0;
}

// The refusal InitArchive and RequireArchive both give for an archive newer than this program.
std::string NewerText(const Connection& connection, int version)
{
    return "the archive at " + connection.Shown() + " is version " + std::to_string(version)
           + ", newer than this ORV knows (up to " + std::to_string(kArchiveSchemaVersion)
           + "); use a newer ORV";
}

} // namespace

// The owner runs this to create or bring forward the archive; readers and publishers only call
// RequireArchive.
Initialized InitArchive(Connection& connection, int version)
{
    // PostgreSQL runs DDL inside transactions. Any throw before Commit, from a failing migration
    // or the version check, therefore rolls back every migration already run here. The advisory
    // lock taken next is also released only when this transaction ends.
    Transaction transaction(connection);
    // One init at a time ("ORVA"): a second waits, then finds the work done.
    connection.Execute("SELECT pg_advisory_xact_lock(1330796097)");
    // Filled in step by step and returned to the caller, who can tell creation (from 0) from
    // bringing forward.
    Initialized done;
    // No archive counts as version 0, so every migration up to the target runs, starting with the
    // one that creates archive_version itself.
    done.from = VersionOf(connection).value_or(0);
    // Checked before any migration runs, so an archive newer than this program is refused
    // untouched.
    if (done.from > kArchiveSchemaVersion)
        throw ArchiveError(NewerText(connection, done.from));
    // A lower target never takes an archive backwards. Found 2 with target 1 gives to = 2: no
    // migration runs and the UPDATE rewrites 2.
    done.to = std::max(done.from, version);
    for (const Migration& migration : kMigrations) {
        // Runs the steps strictly above the found version and up to the target. Found 0 with
        // target 2 runs migrations 1 and 2; found 1 runs only 2; found 2 runs none.
        if (migration.version > done.from && migration.version <= done.to)
            connection.Execute(migration.sql);
    }
    // The row always exists here, inserted by migration 1 in an earlier init or in this one. When
    // nothing ran, the same version is written again.
    connection.Run("UPDATE orv_archive.archive_version SET version = $1",
                   {std::to_string(done.to)});
    // Commits the migrations and the new version together, and ends the advisory lock, letting a
    // waiting init go on and find the work done.
    transaction.Commit();
    return done;
}

// Checks only and never migrates. The message tells the user that the archive's owner, not they,
// runs archive init.
void RequireArchive(Connection& connection)
{
    // Reads the version without a transaction of its own.
    const std::optional<int> found = VersionOf(connection);
    // VersionOf gives nothing only when the archive_version table is missing. A table without a
    // row counts as version 0 and is caught below as too old.
    if (!found)
        throw ArchiveError(connection.Shown()
                           + " holds no ORV archive; its owner creates one with orv-calc archive"
                             " init");
    const int version = *found;
    // A newer archive may hold tables or rules this program does not know, so it is refused the
    // same way InitArchive refuses it.
    if (version > kArchiveSchemaVersion)
        throw ArchiveError(NewerText(connection, version));
    // An older archive is refused too, and not brought forward here: only its owner's archive init
    // may change the schema.
    if (version < kArchiveSchemaVersion)
        throw ArchiveError("the archive at " + connection.Shown() + " is version "
                           + std::to_string(version) + " and this ORV needs version "
                           + std::to_string(kArchiveSchemaVersion)
                           + "; its owner brings it forward with orv-calc archive init");
}

} // namespace orv::archive
