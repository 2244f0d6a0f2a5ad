#include "app/ParseCommand.h"

#include "app/Globals.h"
#include "app/IgnoringFailures.h"
#include "app/MainWindow.h"
#include "app/ParseWorker.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/ToolTexts.h"
#include "forms/Pictures.h"
#include "text/TextOps.h"

namespace mvaddr {

namespace {

void StartParseChecked() {
    MainWindow* window = LoadedMainWindow();
    if (window == nullptr) {
        return;
    }
    ClearResults();
    // Used as it stands: a text of spaces is not empty.
    const Text address = window->addressBox().content();
    if (address.empty()) {
        ShowStatus(Texts().noAddress);
        return;
    }
    if (FindText(address, ToolSettings().videoPagePrefix) != 1) {
        ShowStatus(Texts().badAddress);
        return;
    }
    ShowStatus(Texts().parsing);
    StartParseWorker(ParseJob{
        .window = window->link(),
        .addresses = SharedVideoAddresses(),
        .endpoint = ToolSettings().videoUrlEndpoint,
        // Only this thread begins parses: the one ClearResults began.
        .parse = VideoAddresses().latestParse(),
    });
}

}  // namespace

void StartParse() {
    // A parse that could not start shows no result.
    IgnoringFailures(StartParseChecked);
}

void ClearResults() {
    if (MainWindow* window = LoadedMainWindow()) {
        for (const Quality quality : kQualities) {
            window->showResultPicture(quality, ResultPicture::Neutral);
        }
    }
    // Counts as a newer parse: a worker still running stores nothing.
    VideoAddresses().beginParse();
}

}  // namespace mvaddr
