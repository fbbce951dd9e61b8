// An archive origin in the words the head window and the report share.
#include "clubs/archive_origin.h"

namespace orv {

std::string ArchiveOriginWords(const ArchiveOrigin& origin)
{
    std::string words = origin.id + ", revision " + std::to_string(origin.revision) + ", ";
    if (origin.signedBy.empty())
        return words + "not signed off";
    return words + "signed off by " + origin.signedBy + " at " + origin.signedAt;
}

} // namespace orv
