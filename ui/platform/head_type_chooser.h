// The chooser of a head's type, as the head window and the editor both show
// it: the types' own names in the order of the enumeration.
#pragma once

#include "clubs/head_type.h"

class QComboBox;

namespace orv::ui {

void FillHeadTypes(QComboBox& box);
void ShowHeadType(QComboBox& box, HeadType type);
[[nodiscard]] HeadType ChosenHeadType(const QComboBox& box);

} // namespace orv::ui
