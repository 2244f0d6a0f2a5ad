/*
 * Converts kit Text to QString for a widget's tooltip, accessible name or description; SetHint
 * gives the tooltip and the accessible name the same text.
 */
#include "kit/ControlHints.h"

#include "kit/QtText.h"

namespace mvaddr {

void SetHint(QWidget& control, const Text& hint) {
    control.setToolTip(ToQString(hint));
    SetAccessibleName(control, hint);
}

void SetAccessibleName(QWidget& control, const Text& name) {
    control.setAccessibleName(ToQString(name));
}

void SetAccessibleDescription(QWidget& control, const Text& description) {
    control.setAccessibleDescription(ToQString(description));
}

}  // namespace mvaddr
