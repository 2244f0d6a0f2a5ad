#include "kit/QtText.h"

#include <algorithm>
#include <string_view>

#include "text/CodePage.h"
#include "text/EmptyWhenOutOfMemory.h"

namespace mvaddr {

// Qt reports memory it cannot get by throwing std::bad_alloc. A text too
// large for the memory left crosses as the empty one, as the code-page
// conversions give it.

QString ToQString(const Text& text) {
    return EmptyWhenOutOfMemory([&text] {
        // Straight to UTF-16, without a round trip through UTF-8: a text may
        // be megabytes long (a download address). It ends at its first zero
        // byte, like every conversion of a text.
        const std::string_view bytes(text.c_str());
        if (std::all_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        return QString::fromStdU16String(TextToUnits(text));
    });
}

Text FromQString(const QString& text) {
    return EmptyWhenOutOfMemory([&text] { return Utf8ToAnsi(text.toStdString()); });
}

}  // namespace mvaddr
