#pragma once

#include <QString>

#include "text/Text.h"

namespace mvaddr {

// The kit's edge between the system's code page 936 texts and Qt's strings.
QString ToQString(const Text& text);
Text FromQString(const QString& text);

}  // namespace mvaddr
