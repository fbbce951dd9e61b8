// orv-calc readings: a measuring session's readings, one per row of a long
// CSV (ClubNo, Quantity, Kind, Value), put into a document's heads. Each
// head and quantity the CSV names gets the CSV's readings in place of its
// stored ones and its reading field set to the value taken; the rest of the
// document stays as it was.
#pragma once

#include "workbook/document_file.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::cli {

// A CSV the readings cannot be taken from; what() names the line (the
// header being line 1).
class ReadingsCsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kReadingsCsvHeader = "ClubNo,Quantity,Kind,Value";

// Puts the readings of `csv` into `document` and computes the results of
// every head it names. Throws
// ReadingsCsvError, leaving `document` as it was.
void TakeReadings(Document& document, std::string_view csv);

} // namespace orv::cli
