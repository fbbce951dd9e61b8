// Where a head of the document came from in the lab's archive: its id
// there, the revision taken and that revision's latest sign-off. Neither
// file format has a place for it; the window keeps it beside the head for
// as long as the document is open.
#pragma once

#include <string>

namespace orv {

struct ArchiveOrigin {
    std::string id; // lab/ClubNo/Serial; empty for a head not from the archive
    int revision = 0;
    std::string signedBy; // empty when the revision is not signed off
    std::string signedAt; // UTC, ISO 8601

    [[nodiscard]] bool Empty() const { return id.empty(); }
    friend bool operator==(const ArchiveOrigin&, const ArchiveOrigin&) = default;
};

// The origin in words: "L/H1/SN1, revision 3, signed off by ana at
// 2026-03-01T10:15:00.000000Z" or "..., revision 3, not signed off".
[[nodiscard]] std::string ArchiveOriginWords(const ArchiveOrigin& origin);

} // namespace orv
