/*
 * Fetches a window's title and class name as UTF-8 through a DisplayConnection and converts them
 * to code page 936, cutting class names to whole characters. The overloads without a connection
 * open one for just that call.
 */
#include "sys/WindowTexts.h"

#include "sys/DisplayConnection.h"
#include "text/CodePage.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

Text CutToWholeCharacters(const Text& text, std::size_t maxBytes) {
    std::size_t end = 0;
    // Advances one whole character at a time and stops before any character that would pass
    // maxBytes.
    while (end < text.size() && end + CharWidthAt(text, end) <= maxBytes) {
        end += CharWidthAt(text, end);
    }
    return text.substr(0, end);
}

}  // namespace

Text WindowTitle(DisplayConnection& display, WindowId window) {
    return Utf8ToAnsi(display.TitleUtf8(window));
}

Text WindowClassName(DisplayConnection& display, WindowId window) {
    return CutToWholeCharacters(Utf8ToAnsi(display.ClassNameUtf8(window)), kClassNameMaxBytes);
}

Text WindowTitle(WindowId window) {
    DisplayConnection display;
    return WindowTitle(display, window);
}

Text WindowClassName(WindowId window) {
    DisplayConnection display;
    return WindowClassName(display, window);
}

}  // namespace mvaddr
