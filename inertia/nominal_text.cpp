// The text is cut into words, "=", ":", "(" and ")" each a word of its own,
// so that "X=1.5", "X = 1.5" and "X =\n1.5" read alike.
#include "inertia/nominal_text.h"

#include "numeric/moment_units.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

// The words a report's headings name its units by, in lower case.
template <typename Scale> struct UnitWord {
    // Matched against a word already lowered, so each entry must be in lower case.
    std::string_view word;
    Scale scale;
};
// Named compares whole words, so a spelling not listed here, such as "gr", is refused.
constexpr UnitWord<MassScale> kMassWords[] = {
    {"grams", MassScale::G},      {"gram", MassScale::G},      {"g", MassScale::G},
    {"kilograms", MassScale::Kg}, {"kilogram", MassScale::Kg}, {"kg", MassScale::Kg},
    {"pounds", MassScale::Lb},    {"pound", MassScale::Lb},    {"lb", MassScale::Lb},
    {"lbs", MassScale::Lb},       {"ounces", MassScale::Oz},   {"ounce", MassScale::Oz},
    {"oz", MassScale::Oz}};
constexpr UnitWord<LengthScale> kLengthWords[] = {{"millimeters", LengthScale::Mm},
                                                  {"millimetres", LengthScale::Mm},
                                                  {"millimeter", LengthScale::Mm},
                                                  {"millimetre", LengthScale::Mm},
                                                  {"mm", LengthScale::Mm},
                                                  {"centimeters", LengthScale::Cm},
                                                  {"centimetres", LengthScale::Cm},
                                                  {"centimeter", LengthScale::Cm},
                                                  {"centimetre", LengthScale::Cm},
                                                  {"cm", LengthScale::Cm},
                                                  {"meters", LengthScale::M},
                                                  {"metres", LengthScale::M},
                                                  {"meter", LengthScale::M},
                                                  {"metre", LengthScale::M},
                                                  {"m", LengthScale::M},
                                                  {"inches", LengthScale::In},
                                                  {"inch", LengthScale::In},
                                                  {"in", LengthScale::In}};

// Spelled out only in error messages, listing what the word tables accept.
constexpr const char* kMassesTaken = "grams, kilograms, pounds or ounces";
constexpr const char* kLengthsTaken = "millimeters, centimeters, meters or inches";

std::string Lowered(std::string_view text)
{
    // tolower takes its argument as an unsigned char value, hence the cast for bytes above 127.
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return lowered;
}

// The unit a word names, in any case.
template <typename Scale, std::size_t N>
std::optional<Scale> Named(std::string_view word, const UnitWord<Scale> (&words)[N])
{
    // Lowers the candidate once, then compares it exactly against each lowered entry; the first
    // match wins.
    const std::string lowered = Lowered(word);
    for (const UnitWord<Scale>& named : words)
        if (named.word == lowered)
            return named.scale;
    return std::nullopt;
}

// "grams*squaremillimeters", as a bracket reads without its spaces.
std::optional<std::pair<MassScale, LengthScale>> MomentNamed(std::string_view unit)
{
    // Splits at the first "*square": "kilograms*squaremeters" gives Kg and M, while a bracket
    // without that marker, such as "kg*m^2", names no unit.
    constexpr std::string_view kSquare = "*square";
    const std::size_t star = unit.find(kSquare);
    if (star == std::string_view::npos)
        return std::nullopt;
    const std::optional<MassScale> mass = Named(unit.substr(0, star), kMassWords);
    const std::optional<LengthScale> length = Named(unit.substr(star + kSquare.size()),
                                                    kLengthWords);
    if (!mass || !length)
        return std::nullopt;
    return std::pair{*mass, *length};
}

// Every reading failure leaves through this throw, so callers get one NominalTextError carrying
// the reason.
[[noreturn]] void Fail(const std::string& why) { throw NominalTextError(why); }

bool IsSeparator(char c) { return c == '=' || c == ':' || c == '(' || c == ')'; }

// Returns views into `text`, which must outlive them; e.g. "X =\n1.5" gives "X", "=", "1.5".
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (IsSeparator(c)) {
            words.push_back(text.substr(i++, 1));
        } else {
            // A word runs until whitespace or a separator, so "(millimeters)" yields three words.
            const std::size_t start = i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) == 0
                   && !IsSeparator(text[i]))
                ++i;
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

bool SameWord(std::string_view a, std::string_view b)
{
    // ranges::equal also compares lengths, so "Mass" and "Mas" differ.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x))
               == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<double> Number(std::string_view word)
{
    // from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (word.starts_with('+'))
        word.remove_prefix(1);
    double value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number and finite: "1.5g" and "inf" are refused.
    if (read.ec != std::errc{} || read.ptr != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Holds views into the text given to its constructor, so that text must outlive the Report.
class Report {
public:
    explicit Report(std::string_view text)
        : m_words(Words(text))
    {
    }

    // Where the words `phrase` stand in a row, compared without case.
    [[nodiscard]] std::optional<std::size_t> Find(std::initializer_list<std::string_view> phrase,
                                                  std::size_t from = 0) const
    {
        // Returns the first match at or after `from`; a phrase longer than what remains finds
        // nothing.
        for (std::size_t i = from; i + phrase.size() <= m_words.size(); ++i)
            if (std::equal(phrase.begin(), phrase.end(), m_words.begin() + static_cast<long>(i),
                           SameWord))
                return i;
        return std::nullopt;
    }

    // The number after "NAME =" from `from` on, the name's case as given;
    // nothing when the name is not there, a failure when no number follows.
    [[nodiscard]] std::optional<double> ValueOf(std::string_view name, std::size_t from,
                                                std::size_t* at = nullptr) const
    {
        // Unlike Find, the name matches case exactly, so "x =" is not "X =". Past the end WordAt
        // gives an empty word, which Number refuses, so a text ending in "Lxx =" fails.
        for (std::size_t i = from; i + 1 < m_words.size(); ++i)
            if (m_words[i] == name && m_words[i + 1] == "=") {
                if (at != nullptr)
                    *at = i;
                const std::optional<double> value = Number(WordAt(i + 2));
                if (!value)
                    Fail(std::string(name) + ": \"" + std::string(WordAt(i + 2))
                         + "\" is not a number");
                return value;
            }
        return std::nullopt;
    }

    // The words in the brackets that open at `at`, joined without spaces
    // and in lower case ("grams*squaremillimeters", however it was spaced);
    // empty when no bracket opens there.
    [[nodiscard]] std::string BracketAt(std::size_t at) const
    {
        if (at >= m_words.size() || m_words[at] != "(")
            return {};
        std::string unit;
        // An unclosed bracket takes every word to the end of the text.
        for (std::size_t i = at + 1; i < m_words.size() && m_words[i] != ")"; ++i)
            for (char c : m_words[i])
                unit += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return unit;
    }

    [[nodiscard]] std::string_view WordAt(std::size_t at) const
    {
        // Out of range gives an empty word, so a lookup past the end fails as not a number instead
        // of reading beyond the vector.
        return at < m_words.size() ? m_words[at] : std::string_view();
    }

    // The unit in the last brackets from `from` up to `before`, or empty.
    [[nodiscard]] std::string LastBracketBetween(std::size_t from, std::size_t before) const
    {
        // Counts down from before - 1 to from without wrapping below zero, so the bracket nearest
        // `before` wins.
        for (std::size_t i = before; i-- > from;)
            if (m_words[i] == "(")
                return BracketAt(i);
        return {};
    }

private:
    std::vector<std::string_view> m_words;
};

// A number of the report in ORV's unit; one too large for a double is
// refused by name.
double Finite(double converted, std::string_view name)
{
    // A finite reading can still overflow once scaled to ORV's unit, which this catches.
    if (!std::isfinite(converted))
        Fail(std::string(name) + " is too large");
    return converted;
}

double ReadMass(const Report& report)
{
    const std::optional<std::size_t> at = report.Find({"Mass", "="});
    if (!at)
        Fail("the report has no mass (\"Mass = ... grams\")");
    // The number is the word after "=" and its unit the word after that: "Mass = 0.2154 kilograms"
    // gives 0.2154 times GramsIn(Kg).
    const std::optional<double> mass = Number(report.WordAt(*at + 2));
    if (!mass)
        Fail("the mass \"" + std::string(report.WordAt(*at + 2)) + "\" is not a number");
    const std::string_view unit = report.WordAt(*at + 3);
    const std::optional<MassScale> scale = Named(unit, kMassWords);
    if (!scale)
        Fail("the mass is in \"" + std::string(unit) + "\"; ORV reads a report's mass in "
             + kMassesTaken);
    return Finite(*mass * GramsIn(*scale), "the mass");
}

std::array<double, 3> ReadCentre(const Report& report)
{
    // "Taken at the center of mass." elsewhere in the report has no colon.
    std::optional<std::size_t> at = report.Find({"Center", "of", "mass", ":"});
    // The British spelling is tried only when the American one is missing.
    if (!at)
        at = report.Find({"Centre", "of", "mass", ":"});
    if (!at)
        Fail("the report has no centre of mass (\"Center of mass: ( millimeters ) X = ... "
             "Y = ... Z = ...\")");
    // The four matched words end at ":", so a bracket holding the unit must open right after it.
    const std::size_t next = *at + 4;
    const std::string unit = report.BracketAt(next);
    // No bracket means millimetres; a bracket is read as e.g. "millimeters" after BracketAt joins
    // and lowers its words.
    const std::optional<LengthScale> scale = unit.empty() ? LengthScale::Mm
                                                          : Named(unit, kLengthWords);
    if (!scale)
        Fail("the centre of mass is in \"" + unit + "\"; ORV reads a report's lengths in "
             + kLengthsTaken);
    std::array<double, 3> centre{};
    const char* names[3] = {"X", "Y", "Z"};
    std::size_t from = next;
    for (int i = 0; i < 3; ++i) {
        std::size_t found = 0;
        const std::optional<double> value = report.ValueOf(names[i], from, &found);
        if (!value)
            Fail(std::string("the centre of mass has no number for ") + names[i]);
        centre[static_cast<std::size_t>(i)] = Finite(
            *value * MillimetresIn(*scale), std::string("the centre of mass's ") + names[i]);
        // Skips the name, "=" and the number, so each coordinate is sought only after the previous
        // one.
        from = found + 3;
    }
    return centre;
}

// One off-diagonal element as either of its two names gives it; both must
// agree where both are given.
double OffDiagonal(const Report& report, std::string_view name, std::string_view mirrored)
{
    // Both names are sought over the whole report from its first word.
    const std::optional<double> value = report.ValueOf(name, 0);
    const std::optional<double> other = report.ValueOf(mirrored, 0);
    if (!value && !other)
        Fail("the moments of inertia have no " + std::string(name));
    // The two must agree to a relative 1e-6: 12 and 12.00001 differ by 1e-5, under the limit of
    // about 1.2e-5, so they pass; two zeros also pass.
    if (value && other
        && std::fabs(*value - *other) > 1e-6 * std::max(std::fabs(*value), std::fabs(*other)))
        Fail(std::string(name) + " and " + std::string(mirrored)
             + " differ: the moments of inertia are not one symmetric tensor");
    return value ? *value : *other;
}

// The six L's as the report gives them, in kg-cm^2.
std::array<double, 6> ReadMoments(const Report& report)
{
    std::size_t lxx = 0;
    // Lxx's position bounds the search for the moments' unit below.
    const std::optional<double> xx = report.ValueOf("Lxx", 0, &lxx);
    if (!xx)
        Fail("the report has no moments of inertia at the centre of mass (\"Lxx = ...\")");
    const std::optional<std::size_t> heading = report.Find({"Moments", "of", "inertia"});
    // The unit is the last bracket between the heading and Lxx, e.g. "( grams * square millimeters
    // )" read as "grams*squaremillimeters"; with no heading before Lxx it is left empty.
    const std::string unit = heading && *heading < lxx ? report.LastBracketBetween(*heading, lxx)
                                                       : std::string();
    const std::optional<std::pair<MassScale, LengthScale>> scale = unit.empty()
                                                                       ? std::pair{MassScale::G,
                                                                                   LengthScale::Mm}
                                                                       : MomentNamed(unit);
    if (!scale)
        Fail("the moments of inertia are in \"" + unit + "\"; ORV reads them in " + kMassesTaken
             + " * square " + kLengthsTaken);
    const std::optional<double> yy = report.ValueOf("Lyy", 0);
    const std::optional<double> zz = report.ValueOf("Lzz", 0);
    if (!yy)
        Fail("the moments of inertia have no Lyy");
    if (!zz)
        Fail("the moments of inertia have no Lzz");
    // Ordered as a row gives them, Txx, Tyy, Tzz, Txy, Tyz, Tzx; each off-diagonal takes either of
    // its spellings.
    const std::array<double, 6> given = {*xx,
                                         *yy,
                                         *zz,
                                         OffDiagonal(report, "Lxy", "Lyx"),
                                         OffDiagonal(report, "Lyz", "Lzy"),
                                         OffDiagonal(report, "Lzx", "Lxz")};
    // Dividing by PerKgCm2 of the heading's units gives kg-cm^2; for grams times square
    // millimetres, 1 kg-cm^2 is 1000 g times 100 mm^2 = 100000, so 215000 reads as 2.15.
    const double per = PerKgCm2(scale->first, scale->second);
    std::array<double, 6> moments{};
    for (std::size_t i = 0; i < given.size(); ++i)
        moments[i] = Finite(given[i] / per, "a moment of inertia");
    return moments;
}

HeadNominal ReadReport(const Report& report)
{
    HeadNominal nominal;
    // Read in this order, so a text missing several parts reports the mass first.
    nominal.Mass = ReadMass(report);
    nominal.CM = ReadCentre(report);
    nominal.Tensor = ReadMoments(report);
    return nominal;
}

HeadNominal ReadRow(std::string_view text)
{
    // Commas and semicolons become spaces so Words splits on them; the numbers are taken as they
    // stand, in the row's fixed units.
    std::string spaced(text);
    std::ranges::replace_if(
        spaced, [](char c) { return c == ',' || c == ';'; }, ' ');
    const std::vector<std::string_view> words = Words(spaced);
    // Exactly kNominalQuantities words are required, one per quantity in NominalQuantity order.
    if (words.size() != kNominalQuantities)
        Fail("a row of numbers has ten: Mass, CMx, CMy, CMz, Txx, Tyy, Tzz, Txy, Tyz, Tzx; "
             "this one has "
             + std::to_string(words.size()));
    std::array<double, kNominalQuantities> values{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<double> value = Number(words[i]);
        if (!value)
            Fail(std::string(kNominalQuantityNames[i]) + ": \"" + std::string(words[i])
                 + "\" is not a number");
        values[i] = *value;
    }
    return HeadNominal::OfValues(values);
}

bool HasLetters(std::string_view text)
{
    // A number's exponent ("1e-3") is no letter of a word.
    return std::ranges::any_of(text, [](char c) {
        // 'e' and 'E' are excluded so "1e-3" counts as a number; "inf" or "nan" has letters and
        // sends the text to the error.
        return std::isalpha(static_cast<unsigned char>(c)) != 0 && c != 'e' && c != 'E';
    });
}

} // namespace

std::string_view ConventionName(OffDiagonalConvention convention)
{
    // Any value but Tensor is named "products".
    return convention == OffDiagonalConvention::Tensor ? "tensor" : "products";
}

std::optional<OffDiagonalConvention> ParseConvention(std::string_view name)
{
    // Case-sensitive: "Tensor" names no convention.
    for (const OffDiagonalConvention convention :
         {OffDiagonalConvention::Products, OffDiagonalConvention::Tensor})
        if (name == ConventionName(convention))
            return convention;
    return std::nullopt;
}

HeadNominal InOtherConvention(HeadNominal nominal)
{
    for (std::size_t i = 3; i < nominal.Tensor.size(); ++i)
        nominal.Tensor[i] = 0.0 - nominal.Tensor[i];
    return nominal;
}

NominalText ReadNominalText(std::string_view text, std::optional<OffDiagonalConvention> convention)
{
    // The numbers as given, and the convention their form is known by.
    HeadNominal given;
    // A row's default; a report switches it to Products, its L's being products of inertia.
    OffDiagonalConvention usual = OffDiagonalConvention::Tensor;
    // "Mass =" in any case marks a report; the Report holds views into `text` only within this
    // statement.
    if (const Report report(text); report.Find({"Mass", "="})) {
        given = ReadReport(report);
        usual = OffDiagonalConvention::Products;
    } else if (HasLetters(text)) {
        Fail("the text is neither a CAD program's mass properties report (\"Mass = ... grams\" "
             "...) nor a row of ten numbers");
    } else {
        given = ReadRow(text);
    }
    const OffDiagonalConvention used = convention.value_or(usual);
    // Products are negated into tensor elements, so the returned nominal always holds tensor
    // elements; the convention returned is the one applied, whether asked for or defaulted.
    return {used == OffDiagonalConvention::Products ? InOtherConvention(given) : given, used};
}

// Takes each text's default convention and drops it from the result.
HeadNominal ParseNominalText(std::string_view text) { return ReadNominalText(text).nominal; }

} // namespace orv
