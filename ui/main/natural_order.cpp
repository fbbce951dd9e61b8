// The grids' order of texts, written here rather than taken from QCollator:
// a collator of the C locale has no numeric mode ("10" before "2"), and one
// of a language's locale (ICU) orders punctuation and accented letters
// otherwise than the grids always have, differs from machine to machine,
// and sorts names about five times slower (natural_order_bench).
#include "ui/main/natural_order.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <string_view>

namespace orv::ui {
namespace {

// `Chars` tells a character's folded case and whether it is a digit, for
// the texts' own characters.
template <typename Chars> int NaturalCompare(typename Chars::View a, typename Chars::View b)
{
    using View = typename Chars::View;
    decltype(a.size()) i = 0;
    decltype(a.size()) j = 0;
    while (i < a.size() && j < b.size()) {
        if (Chars::IsDigit(a[i]) && Chars::IsDigit(b[j])) {
            const auto startA = i;
            const auto startB = j;
            while (i < a.size() && Chars::IsDigit(a[i]))
                ++i;
            while (j < b.size() && Chars::IsDigit(b[j]))
                ++j;
            // Leading zeros aside, the longer run is the larger number.
            View runA = a.mid(startA, i - startA);
            View runB = b.mid(startB, j - startB);
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0)
                return order < 0 ? -1 : 1;
            continue;
        }
        const auto left = Chars::Folded(a[i]);
        const auto right = Chars::Folded(b[j]);
        if (left != right)
            return left < right ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

struct UnicodeChars {
    using View = QStringView;
    static bool IsDigit(QChar c) { return c.isDigit(); }
    static char16_t Folded(QChar c) { return c.toCaseFolded().unicode(); }
};

// For ASCII, the same as UnicodeChars, without a QString for each text:
// sorting the largest document by name compares a million pairs.
struct AsciiChars {
    // std::string_view with QStringView's mid.
    struct View : std::string_view {
        View(std::string_view text)
            : std::string_view(text)
        {
        }
        [[nodiscard]] View mid(std::size_t pos, std::size_t n = npos) const
        {
            return substr(pos, n);
        }
    };
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static char Folded(char c)
    {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
};

bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

int NaturalCompare(const std::string& a, const std::string& b)
{
    if (IsAscii(a) && IsAscii(b))
        return NaturalCompare<AsciiChars>(std::string_view(a), std::string_view(b));
    const QString wideA = QString::fromStdString(a);
    const QString wideB = QString::fromStdString(b);
    return NaturalCompare<UnicodeChars>(wideA, wideB);
}

int NaturalCompare(QStringView a, QStringView b) { return NaturalCompare<UnicodeChars>(a, b); }

} // namespace orv::ui
