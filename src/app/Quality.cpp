/*
 * Looks up what a quality has in the window, the tray menu and the site's answer, using the enum's
 * value as the table index.
 */
#include "app/Quality.h"

#include "app/TrayMenuItem.h"
#include "forms/MainWindowForm.h"

namespace mvaddr {

const QualityParts& PartsOf(Quality quality) {
    // The rows follow the enum's order, so IndexOf(High), which is 1, picks the second row.
    static constexpr std::array<QualityParts, 3> kParts{{
        {form::kStandardPicture, form::kStandardCaption, kCopyStandardItem, kOpenStandardItem,
         "hcVideoUrl"},
        {form::kHighPicture, form::kHighCaption, kCopyHighItem, kOpenHighItem, "hdVideoUrl"},
        {form::kSuperPicture, form::kSuperCaption, kCopySuperItem, kOpenSuperItem, "heVideoUrl"},
    }};
    return kParts[IndexOf(quality)];
}

}  // namespace mvaddr
