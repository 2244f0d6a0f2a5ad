#include "kit/QtText.h"

#include <new>
#include <stdexcept>

#include "text/CodePage.h"

namespace mvaddr {

// Qt reports memory it cannot get by throwing std::bad_alloc. A text too
// large for the memory left crosses as the empty one, as the code-page
// conversions give it.

QString ToQString(const Text& text) {
    try {
        return QString::fromStdString(AnsiToUtf8(text));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return QString();
}

Text FromQString(const QString& text) {
    try {
        return Utf8ToAnsi(text.toStdString());
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Text();
}

}  // namespace mvaddr
