// The numbers of a head that can be set against each other, by the names
// export and check give their columns ("CMy", "IzcPrime", "IzcAt60"): one
// table, so that the plot window, orv-calc plot and any later kind of data
// (a row more each) read every head alike. Each number comes with its
// standard uncertainty where one is known.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_extras.h"
#include "inertia/driver_rules.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct Assessment;
struct NominalComparison;

// What a quantity's numbers measure, which gives its unit.
enum class QuantityKind { Number, Mass, Length, Volume, Moment, Angle, MarginGCm2 };

// A head's value of one quantity, in its stored unit (moments in kg-cm^2),
// NaN where the head has none; `uncertainty` is 0 where none is known and
// infinite where the value has no derivative.
struct QuantityValue {
    double value = 0;
    double uncertainty = 0;
};

// Everything a quantity is read from for one head.
struct QuantitySource {
    int row = 0; // the head's row in the document, from 1
    const ClubRecord& record;
    const Assessment& assessment;
    const InputUncertainties& inputs;
    const NominalComparison* nominal = nullptr; // none for a head without a nominal
};

struct HeadQuantity {
    std::string_view name; // the column's name in export's or check's CSV
    QuantityKind kind;
    QuantityValue (*of)(const QuantitySource&);
};

// Every quantity, in the order the plot window offers them.
[[nodiscard]] std::span<const HeadQuantity> HeadQuantities();
// The index of the quantity of that name in HeadQuantities(); nothing for
// any other name.
[[nodiscard]] std::optional<std::size_t> FindHeadQuantity(std::string_view name);
// Whether the quantity is the driver rule's moment or its margin, which the
// rule's limit is drawn for; the limit in the quantity's stored unit.
[[nodiscard]] std::optional<double> RuleLimitOf(const HeadQuantity& quantity);
// The driver rules' upper limit on the quantity, in its stored unit: the
// moment's 6.0 kg-cm^2 for IzcAt60, 470 cc for Volume; nothing for any
// other quantity.
[[nodiscard]] std::optional<double> UpperLimitOf(const HeadQuantity& quantity);

// How to judge the heads: the frame, the instrument's uncertainties and
// the heads' extras by slot (none: no head states any), kept by the caller
// while it judges: their types, their CAD nominals (the differences d(...)
// from them) and, unless `withReadings` is false, their repeated readings
// (whose spread joins the instrument's uncertainties), with the fixture's
// set-ups a head's readings are fitted over.
struct QuantityJudging {
    MeasuringFrame frame{};
    InputUncertainties inputs{};
    const HeadExtrasList* heads = nullptr;
    bool withReadings = true;
    std::span<const SetUp> fixture{};

    // The extras of the head in `slot`.
    [[nodiscard]] const HeadExtras& Head(std::size_t slot) const;
};

// What the findings say of a head's readings: nothing, something, or that
// no rigid body gives them (so that no verdict on the moment is taken and
// its values stand for no head).
enum class ReadingsStanding : unsigned char { Sound, WithFindings, NoRigidBody };

// Every quantity's value of the head in `slot` (from 1), in the order of
// HeadQuantities(), and the standing of its readings; one assessment gives
// them all.
ReadingsStanding QuantitiesOfHead(int slot, const ClubRecord& record,
                                  const QuantityJudging& judging, std::span<QuantityValue> values);

// One quantity's value of the head in `slot` (from 1), by its index in
// HeadQuantities(), and the driver rules' verdicts on the head, from one
// assessment: what a lot's statistics take of each head.
struct JudgedQuantity {
    QuantityValue value;
    DriverRules rules;
};
[[nodiscard]] JudgedQuantity QuantityOfHead(int slot, const ClubRecord& record,
                                            const QuantityJudging& judging, std::size_t quantity);

// How many of the shown unit one stored unit of the kind is (moments,
// lengths and masses in the units chosen), and the unit's text in UTF-8
// ("g", "oz", "mm", "in", "kg·cm²", "°"; empty for a plain number). The
// rule's margin keeps the rule's own g·cm².
[[nodiscard]] double ScaleOf(QuantityKind kind, const DisplayUnits& units);
[[nodiscard]] std::string UnitText(QuantityKind kind, const DisplayUnits& units);

} // namespace orv
