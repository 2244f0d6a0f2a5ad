#pragma once

#include <array>

namespace mvaddr {

// The three qualities of a video, always handled in this order.
enum class Quality { Standard, High, Super };

inline constexpr std::array<Quality, 3> kQualities{Quality::Standard, Quality::High,
                                                   Quality::Super};

inline constexpr std::size_t IndexOf(Quality quality) {
    return static_cast<std::size_t>(quality);
}

// What belongs to a quality in the window (form names, UTF-8), in the tray
// menu (item numbers) and in the site's answer (member name).
struct QualityParts {
    const char* pictureBox;
    const char* caption;
    int copyItem;
    int openItem;
    const char* jsonMember;
};

const QualityParts& PartsOf(Quality quality);

}  // namespace mvaddr
