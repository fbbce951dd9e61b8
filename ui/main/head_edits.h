// One value of one head set, as Edit, Undo takes it back: the editor's
// Update of the record, the head's type from the head window or the editor,
// its CAD nominal from the Nominal tab, its readings from the readings
// window. Each is the one command below with the property it sets, in the
// manner of a "set property" command: it keeps the other value, and Redo
// and Undo each swap it with the head's. The table announces the change;
// the views follow it to the head.
#pragma once

#include "ui/main/club_table.h"

#include <QUndoCommand>

#include <utility>

namespace orv::ui {

// A head's value: how it is read from the table and how the table sets it.
template <typename Value> struct HeadProperty {
    const Value& (*get)(const ClubTable& table, int slot);
    void (*set)(ClubTable& table, int slot, const Value& value);
};

template <typename Value> class SetHeadProperty : public QUndoCommand {
public:
    // `slot`: a club of the list.
    SetHeadProperty(const QString& text, ClubTable& table, int slot, HeadProperty<Value> property,
                    Value after)
        : QUndoCommand(text)
        , m_table(table)
        , m_slot(slot)
        , m_property(property)
        , m_other(std::move(after))
    {
    }
    void redo() override { Swap(); }
    void undo() override { Swap(); }

private:
    void Swap()
    {
        Value now = m_property.get(m_table, m_slot);
        m_property.set(m_table, m_slot, m_other);
        m_other = std::move(now);
    }

    ClubTable& m_table;
    int m_slot;
    HeadProperty<Value> m_property;
    Value m_other; // the value the next Redo or Undo gives the head
};

// One of the head's extras as a property.
template <typename T, T HeadExtras::*Field> constexpr HeadProperty<T> ExtraProperty()
{
    return {
        [](const ClubTable& table, int slot) -> const T& { return table.HeadAt(slot).*Field; },
        [](ClubTable& table, int slot, const T& value) { table.SetHeadValue(slot, Field, value); }};
}

inline constexpr HeadProperty<ClubRecord> kRecordProperty{
    [](const ClubTable& table, int slot) -> const ClubRecord& { return table.Clubs().At(slot); },
    [](ClubTable& table, int slot, const ClubRecord& record) { table.Store(slot, record); }};
inline constexpr HeadProperty<HeadType> kTypeProperty =
    ExtraProperty<HeadType, &HeadExtras::type>();
inline constexpr HeadProperty<std::optional<HeadNominal>> kNominalProperty =
    ExtraProperty<std::optional<HeadNominal>, &HeadExtras::nominal>();
inline constexpr HeadProperty<HeadReadings> kReadingsProperty =
    ExtraProperty<HeadReadings, &HeadExtras::readings>();
inline constexpr HeadProperty<HeadLot> kLotProperty = ExtraProperty<HeadLot, &HeadExtras::lot>();

} // namespace orv::ui
