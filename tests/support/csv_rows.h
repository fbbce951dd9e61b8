// A CSV text as the tests read orv-calc's output: rows of fields split at
// each comma (orv-calc quotes no field its tests look into), a line's
// closing CR dropped and a trailing comma an empty last field.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace orv::testing {

using Table = std::vector<std::vector<std::string>>;

inline Table Rows(const std::string& csv)
{
    Table rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        if (line.ends_with(','))
            fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

} // namespace orv::testing
