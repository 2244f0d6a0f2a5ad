#pragma once

#include "text/Text.h"

namespace mvaddr {

// The tool's fixed values. They have defaults and may be overridden for one
// run from the command line; the tool stores no settings of its own.
struct Settings {
    // An accepted page address begins with this.
    Text videoPagePrefix = "http://v.yinyuetai.com/video/";
    // The video-address interface; the query is appended to it.
    Text videoUrlEndpoint = "http://www.yinyuetai.com/api/info/get-video-urls";
    // The messenger account of the contact link.
    Text contactNumber = "10000";
};

// The settings of this run.
const Settings& ToolSettings();
void UseSettings(const Settings& settings);

}  // namespace mvaddr
