// The instrument's uncertainties outlive the program in the user's settings:
// the keys are what an existing user's settings hold, so a renamed key would
// lose them silently. The object reads them once and tells of a change.
#include "ui/platform/instrument_uncertainties.h"
#include "ui/platform/user_settings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orv {
namespace {

// Pairs a settings key with a pointer to the InputUncertainties field it fills, so each test walks
// keys and fields together instead of naming them one by one.
struct Key {
    const char* key;
    double InputUncertainties::*member;
};

// The keys are written here as literals, so renaming a key in the code under test makes these
// tests fail. readingInPercent is a bool and is checked apart from this table.
constexpr Key kKeys[] = {
    {"uncertainties/mass", &InputUncertainties::mass},
    {"uncertainties/centre", &InputUncertainties::centre},
    {"uncertainties/reading", &InputUncertainties::reading},
    {"uncertainties/volume", &InputUncertainties::volume},
    {"uncertainties/lieAngle", &InputUncertainties::lieAngle},
};

class InstrumentUncertaintiesTest : public ::testing::Test {
protected:
    // Clearing both before and after keeps one test's stored values from reaching the next test.
    InstrumentUncertaintiesTest() { ui::UserSettings().clear(); }
    ~InstrumentUncertaintiesTest() override { ui::UserSettings().clear(); }
};

TEST_F(InstrumentUncertaintiesTest, ReadsTheSettingsAnEarlierVersionWrote)
{
    // Each key gets its own value, 0.125, 0.25, 0.5, 1 and 2, each exact in binary, so EXPECT_EQ
    // on doubles holds exactly and two swapped keys show as wrong values.
    double value = 0.125;
    for (const Key& k : kKeys) {
        ui::UserSettings().setValue(QLatin1String(k.key), value);
        value *= 2;
    }
    ui::UserSettings().setValue(QStringLiteral("uncertainties/readingInPercent"), true);
    // Made only after the settings are written, because the values are read when the object is
    // built.
    const ui::InstrumentSettings instrument;
    value = 0.125;
    for (const Key& k : kKeys) {
        EXPECT_EQ(instrument.Values().*k.member, value) << k.key;
        value *= 2;
    }
    EXPECT_TRUE(instrument.Values().readingInPercent);
}

TEST_F(InstrumentUncertaintiesTest, KeepsWhatIsSetUnderTheSameKeysAndTellsOfAChange)
{
    ui::InstrumentSettings instrument;
    QSignalSpy changed(&instrument, &ui::InstrumentSettings::Changed);
    const InputUncertainties u{.mass = 0.1,
                               .centre = 0.2,
                               .reading = 0.3,
                               .readingInPercent = true,
                               .volume = 0.4,
                               .lieAngle = 0.5};
    // The same values set twice must raise Changed once: the second Set, with nothing new, tells
    // of no change.
    instrument.Set(u);
    instrument.Set(u);
    ASSERT_EQ(changed.size(), 1);
    // The signal carries the new values as its first argument.
    EXPECT_EQ(changed.front().front().value<InputUncertainties>(), u);
    EXPECT_EQ(instrument.Values(), u);
    for (const Key& k : kKeys)
        EXPECT_EQ(ui::UserSettings().value(QLatin1String(k.key)).toDouble(), u.*k.member) << k.key;
    EXPECT_TRUE(
        ui::UserSettings().value(QStringLiteral("uncertainties/readingInPercent")).toBool());
}

TEST_F(InstrumentUncertaintiesTest, ValuesNoInstrumentHasCountAsNotKnown)
{
    // Each text is stored under every key before a fresh object reads them, and none of these
    // texts may give a known uncertainty.
    for (const char* text : {"-1", "abc", "1e31", "nan", "inf"}) {
        for (const Key& k : kKeys)
            ui::UserSettings().setValue(QLatin1String(k.key), QString::fromLatin1(text));
        const ui::InstrumentSettings instrument;
        EXPECT_FALSE(AnyKnown(instrument.Values())) << text;
    }
}

} // namespace
} // namespace orv
