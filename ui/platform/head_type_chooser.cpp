/*
 * Fills a combo box with the head types' names in kHeadTypes order and maps between the box's
 * index and a HeadType, so an item's index is its type's position in kHeadTypes.
 */
#include "ui/platform/head_type_chooser.h"

#include <QComboBox>

#include <algorithm>

namespace orv::ui {

void FillHeadTypes(QComboBox& box)
{
    for (const HeadType type : kHeadTypes)
        box.addItem(QString::fromLatin1(HeadTypeName(type).data(),
                                        static_cast<qsizetype>(HeadTypeName(type).size())));
}

void ShowHeadType(QComboBox& box, HeadType type)
{
    box.setCurrentIndex(static_cast<int>(std::ranges::find(kHeadTypes, type) - kHeadTypes.begin()));
}

HeadType ChosenHeadType(const QComboBox& box)
{
    const int last = static_cast<int>(kHeadTypes.size()) - 1;
    // When nothing is selected (index -1), the first type is returned.
    return kHeadTypes[static_cast<std::size_t>(std::clamp(box.currentIndex(), 0, last))];
}

} // namespace orv::ui
