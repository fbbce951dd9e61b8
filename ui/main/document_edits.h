// An edit of what the document holds beside its heads (its measuring frame,
// its check of the instrument against the reference body): one step on the
// undo stack like any edit of the heads, so that the document counts as
// changed exactly while the stack is away from where it was last opened or
// saved.
#pragma once

#include <QUndoCommand>

#include <functional>
#include <utility>

namespace orv::ui {

template <typename Value> class SetDocumentValue : public QUndoCommand {
public:
    // `set` gives the document a value and shows it wherever it is shown.
    SetDocumentValue(const QString& text, Value before, Value after,
                     std::function<void(const Value&)> set)
        : QUndoCommand(text)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_set(std::move(set))
    {
    }
    void redo() override { m_set(m_after); }
    void undo() override { m_set(m_before); }

private:
    Value m_before;
    Value m_after;
    std::function<void(const Value&)> m_set;
};

} // namespace orv::ui
