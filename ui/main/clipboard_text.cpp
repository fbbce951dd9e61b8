/*
 * Turns club records into tab-separated text, a header line then one row per slot. Names are
 * cleaned and numbers use their shortest single-precision text.
 */
#include "ui/main/clipboard_text.h"

#include "numeric/number_text.h"

namespace orv::ui {
namespace {

// A text cell without the characters that would split it.
QString Cell(const std::string& text)
{
    QString cell = QString::fromStdString(text);
    // Tabs and line breaks become spaces, so a name cannot split a cell or a row.
    cell.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return cell;
}

QString Number(float value) { return QString::fromStdString(ShortestText(value)); }

} // namespace

// Both bounds are inclusive; when first exceeds last, the result is the header line alone.
QString ClubsAsTabText(const ClubList& list, int first, int last, const QStringList& headers)
{
    std::vector<int> slots;
    for (int row = first; row <= last; ++row)
        slots.push_back(row);
    return ClubsAsTabText(list, slots, headers);
}

QString ClubsAsTabText(const ClubList& list, const std::vector<int>& slots,
                       const QStringList& headers)
{
    QString text = headers.join(u'\t') + u'\n';
    for (const int row : slots) {
        const ClubRecord& club = list.At(row);
        QStringList cells = {Cell(club.Measurements.ClubNo), Cell(club.Measurements.ClubName)};
        for (const MeasuredReal& field : kEnteredReals)
            cells << Number(club.Measurements.*field.member);
        for (const ResultReal& field : kResultReals)
            cells << Number(club.Results.*field.member);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace orv::ui
