// The readings a head was measured with: for each quantity the club record
// holds one value of, every reading the instrument gave, and for the six
// set-ups also the readings of the empty fixture (its tare). The club data
// file has no place for them; a workbook keeps them with the head.
#pragma once

#include "clubs/club_record.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The quantities readings are taken of, in the order of the club record.
enum class ReadQuantity { Mass, CMx, CMy, CMz, Ixx, Iyy, Izz, Ixy, Iyz, Izx };
inline constexpr std::size_t kReadQuantities = 10;
inline constexpr std::array<ReadQuantity, kReadQuantities> kAllReadQuantities = {
    ReadQuantity::Mass, ReadQuantity::CMx, ReadQuantity::CMy, ReadQuantity::CMz, ReadQuantity::Ixx,
    ReadQuantity::Iyy,  ReadQuantity::Izz, ReadQuantity::Ixy, ReadQuantity::Iyz, ReadQuantity::Izx};

// "Mass", "CMx", ... "Izx": the names files and orv-calc use.
[[nodiscard]] std::string_view ReadQuantityName(ReadQuantity quantity);
[[nodiscard]] std::optional<ReadQuantity> ParseReadQuantity(std::string_view name);
// Only a set-up's moment is read with an empty fixture to subtract.
[[nodiscard]] bool HasTare(ReadQuantity quantity);

// Why a reading cannot be kept: it "is not a finite number", it "is
// beyond the single-precision range" (the value taken goes into a club
// record's single, and the spread of such readings is finite), or, not 0
// but held as 0 by a single, it "is too close to 0 for single precision,
// which would store 0"; nothing when it can. The one rule of every reader
// (the workbook's, the readings CSV, the readings window, as import reads a
// club's numbers) and of the workbook's writer.
[[nodiscard]] std::optional<std::string> WhyReadingIsRefused(double value);

[[nodiscard]] constexpr std::size_t IndexOf(ReadQuantity quantity)
{
    return static_cast<std::size_t>(quantity);
}
// The club record's field the quantity's value taken goes into.
[[nodiscard]] float ClubMeasurements::*FieldOf(ReadQuantity quantity);
// The quantity whose readings give `field`; nothing for the volume, the lie
// angle and the azimuth.
[[nodiscard]] std::optional<ReadQuantity> QuantityOf(float ClubMeasurements::*field);

// A quantity's readings in its unit (g, mm, kg-cm^2), in the order taken.
struct QuantityReadings {
    std::vector<double> head;
    std::vector<double> tare; // the empty fixture's; only for the moments

    [[nodiscard]] bool Empty() const { return head.empty() && tare.empty(); }
    friend bool operator==(const QuantityReadings&, const QuantityReadings&) = default;
};

// Most heads of a document have no readings: theirs take the size of two
// empty containers, and the quantities' places are made as the first one is
// written (a document's every head holds one of these).
class HeadReadings {
public:
    // The moments read on the fixture's set-ups beyond the standard six
    // (whose readings are Ixx .. Izx), by set-up name, with tares.
    std::map<std::string, QuantityReadings, std::less<>> otherSetUps;

    [[nodiscard]] QuantityReadings& operator[](ReadQuantity q);
    [[nodiscard]] const QuantityReadings& operator[](ReadQuantity q) const;
    [[nodiscard]] bool Empty() const;
    // Equal when every quantity's readings and every other set-up's are.
    friend bool operator==(const HeadReadings& a, const HeadReadings& b);

private:
    std::vector<QuantityReadings> m_quantities; // none, or one per quantity
};

// A reference body of known moment measured as a set-up is, to check the
// instrument: its certificate's moment and standard uncertainty, and the
// readings taken of it in the fixture and of the empty fixture.
struct CalibrationCheck {
    double certificate = 0;            // kg-cm^2
    double certificateUncertainty = 0; // kg-cm^2, standard (k = 1)
    QuantityReadings readings;

    friend bool operator==(const CalibrationCheck&, const CalibrationCheck&) = default;
};

} // namespace orv
