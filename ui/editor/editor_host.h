// What the editor needs of the window that opens it: the row of the club to
// edit and a way to show the list again after Update.
#pragma once

#include "clubs/club_record.h"
#include "clubs/fixture_setups.h"
#include "clubs/head_lot.h"
#include "clubs/head_readings.h"
#include "clubs/head_type.h"
#include "inertia/measuring_frame.h"
#include "inertia/uncertainty.h"
#include "numeric/moment_units.h"

#include <QString>

#include <optional>

namespace orv::ui {

class EditorHost {
public:
    virtual ~EditorHost() = default;

    // The slot in the list of the club of the grids' active row: the club
    // the editor works on.
    [[nodiscard]] virtual int ActiveSlot() const = 0;
    // Rewrites both grids from the club list.
    virtual void FlushData() = 0;
    // Calculate computed these values, not stored yet, for a head of this
    // type.
    virtual void Calculated(const ClubMeasurements& club, HeadType type) = 0;
    // The editor closed, by any way: what it calculated and did not store is
    // gone.
    virtual void EditingEnded() = 0;
    // Update: stores the values in the club's slot and shows the list again.
    virtual void StoreClub(int slot, const ClubMeasurements& measurements,
                           const ClubResults& results) = 0;
    // Opens the manual at a section.
    virtual void Help(const QString& section) = 0;
    // The instrument's uncertainties, for the report boxes' tips.
    [[nodiscard]] virtual InputUncertainties Uncertainties() const = 0;
    // The units a person reads and types readings in; the stored ones where
    // the window knows of no choice.
    [[nodiscard]] virtual DisplayUnits ShownUnits() const { return {}; }
    // The frame the driver rules judge in, and the type of the club in a
    // slot: lie-0 and unspecified where the window knows of neither.
    [[nodiscard]] virtual MeasuringFrame JudgingFrame() const { return {}; }
    [[nodiscard]] virtual HeadType HeadTypeAt([[maybe_unused]] int slot) const
    {
        return HeadType::Unspecified;
    }
    // The repeated readings of the club in a slot, and Update's keeping of
    // them with the club: none where the window keeps none.
    [[nodiscard]] virtual HeadReadings ReadingsAt([[maybe_unused]] int slot) const { return {}; }
    virtual void StoreReadings([[maybe_unused]] int slot,
                               [[maybe_unused]] const HeadReadings& readings)
    {
    }
    // The lot, serial and time of measurement of the club in a slot: none
    // where the window keeps none.
    [[nodiscard]] virtual HeadLot LotAt([[maybe_unused]] int slot) const { return {}; }
    // Update with the type, the readings and the lot the editor gives the
    // head: all of them as one edit where the window keeps edits and types.
    virtual void StoreEditedClub(int slot, const ClubMeasurements& measurements,
                                 const ClubResults& results, [[maybe_unused]] HeadType type,
                                 const HeadReadings& readings, [[maybe_unused]] const HeadLot& lot)
    {
        StoreClub(slot, measurements, results);
        StoreReadings(slot, readings);
    }
    // The fixture's set-ups (the standard six, then the document's own)
    // that a head's readings are fitted over.
    [[nodiscard]] virtual std::vector<SetUp> Fixture() const { return StandardFixture(); }
    // The document's check of the instrument against the reference body.
    [[nodiscard]] virtual std::optional<CalibrationCheck> Calibration() const { return {}; }
    virtual void StoreCalibration([[maybe_unused]] const std::optional<CalibrationCheck>& check) { }
};

} // namespace orv::ui
