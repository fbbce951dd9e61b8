#include "ui/main/clipboard_heads.h"

#include "ui/main/clipboard_text.h"
#include "ui/main/club_table.h"
#include "workbook/workbook.h"

#include <QByteArray>
#include <QMimeData>

#include <new>

namespace orv::ui {

QMimeData* HeadsMimeData(const ClubTable& table, const std::vector<int>& slots)
{
    auto* data = new QMimeData;
    data->setText(ClubsAsTabText(table.Clubs(), slots, ClubTable::Headers()));
    // Slot 0 of the workbook is the spare no row shows.
    std::vector<ClubRecord> records(1);
    WorkbookExtras extras;
    for (const int slot : slots) {
        records.push_back(table.Clubs().At(slot));
        // A copy is another head: the serial and the time of measurement
        // are the original's alone.
        HeadExtras head = table.HeadAt(slot);
        head.lot = {};
        extras.Heads.Set(records.size() - 1, std::move(head));
    }
    try {
        const std::string bytes = EncodeWorkbook(records, extras);
        data->setData(QLatin1String(kHeadsMimeType),
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (const WorkbookError&) {
        // A text the record cannot hold never came from the list; the text
        // form alone is then what a paste gets.
    } catch (const std::bad_alloc&) {
        // The same, where a copy of many heads finds no memory for it.
    }
    return data;
}

std::optional<CopiedHeads> ReadCopiedHeads(const QMimeData& data)
{
    const QByteArray bytes = data.data(QLatin1String(kHeadsMimeType));
    if (bytes.isEmpty())
        return std::nullopt;
    Workbook workbook;
    try {
        workbook = DecodeWorkbook(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            "the copied heads");
    } catch (const WorkbookError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (workbook.Slots.size() < 2)
        return std::nullopt;
    CopiedHeads heads;
    for (std::size_t slot = 1; slot < workbook.Slots.size(); ++slot) {
        heads.clubs.push_back(workbook.Slots[slot]);
        heads.heads.push_back(workbook.Extras.Heads.At(slot));
    }
    return heads;
}

} // namespace orv::ui
