#pragma once

#include <QString>

#include "text/Text.h"

namespace mvaddr {

// The kit's edge between the system's code page 936 texts and Qt's strings.
// A text of any length crosses; one too large for the memory left crosses as
// the empty string or text, never as an exception.
QString ToQString(const Text& text);
Text FromQString(const QString& text);

}  // namespace mvaddr
