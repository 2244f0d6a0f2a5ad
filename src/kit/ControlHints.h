#pragma once

#include <QWidget>

#include "text/Text.h"

namespace mvaddr {

// What a control tells of itself, besides what it shows: to the mouse
// pointer (its tooltip) and to screen readers (its accessible name and
// description). Texts in the system's code page.

// An icon-only control's hint: its tooltip and its accessible name.
void SetHint(QWidget& control, const Text& hint);
void SetAccessibleName(QWidget& control, const Text& name);
void SetAccessibleDescription(QWidget& control, const Text& description);

}  // namespace mvaddr
