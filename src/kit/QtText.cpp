#include "kit/QtText.h"

#include "text/CodePage.h"

namespace mvaddr {

QString ToQString(const Text& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

Text FromQString(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

}  // namespace mvaddr
