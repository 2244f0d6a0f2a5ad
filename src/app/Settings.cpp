/*
 * Keeps this run's one settings object, built with its defaults on first use and replaced whole by
 * UseSettings.
 */
#include "app/Settings.h"

namespace mvaddr {
namespace {
Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}
}  // namespace

const Settings& ToolSettings() {
    return CurrentSettings();
}

void UseSettings(const Settings& settings) {
    CurrentSettings() = settings;
}

}  // namespace mvaddr
