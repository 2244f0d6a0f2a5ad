#include "app/ParseWorker.h"

#include <array>
#include <system_error>
#include <thread>

#include "app/MainWindow.h"
#include "app/RunTime.h"
#include "app/ToolTexts.h"
#include "app/TrayCommands.h"
#include "forms/Pictures.h"
#include "net/WebRequest.h"
#include "script/JsonObject.h"
#include "script/RegexObject.h"
#include "text/CodePage.h"
#include "text/MillisecondStamp.h"
#include "text/TextBetween.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

// The callback name sent with the request, and the mark that opens the
// answer's JSON text.
constexpr char kCallbackQuery[] = "?callback=callback&videoId=";
constexpr char kCallbackMark[] = "callback(";

Text RequestAddress(const Text& endpoint, const Text& videoNumber) {
    return endpoint + kCallbackQuery + videoNumber + "&_=" + MillisecondStamp();
}

// The status text is chosen on the user-interface thread, where the texts
// are made.
void PostStatus(WindowLink& window, const Text ToolTexts::*text) {
    window.post([text] { ShowStatus(Texts().*text); });
}

void StoreAddresses(const JsonObject& answer, VideoAddressStore& addresses) {
    for (const Quality quality : kQualities) {
        addresses.set(quality, CutBeforeQuery(answer.MemberText(PartsOf(quality).jsonMember)));
    }
}

void PostResultPictures(WindowLink& window, const std::array<bool, 3>& present) {
    window.post([present] {
        MainWindow* mainWindow = LoadedMainWindow();
        if (mainWindow == nullptr) {
            return;
        }
        for (const Quality quality : kQualities) {
            mainWindow->resultPicture(quality).setPicture(ResultPictureBytes(
                present[IndexOf(quality)] ? ResultPicture::Available : ResultPicture::Missing));
        }
    });
}

}  // namespace

Text CutBeforeQuery(const Text& address) {
    const int query = FindText(address, "?");
    return query < 0 ? address : LeftBytes(address, query - 1);
}

void StartParseWorker(ParseJob job) {
    try {
        std::thread([job = std::move(job)] { ParseWorker(job); }).detach();
    } catch (const std::system_error&) {
        // No thread: the status keeps "马上就好啦！不要着急！".
    }
}

void ParseWorker(const ParseJob& job) {
    RegexObject regex;
    JsonObject answer;
    // Read only now, after both objects exist, and not checked again.
    const Text pageAddress = job.window->addressText();
    regex.Execute("/(\\d+)", pageAddress);
    const Text videoNumber = regex.GroupText(1, 1);

    const Text body = Utf8ToAnsi(WebRequest(RequestAddress(job.endpoint, videoNumber)));
    // A failed request, a missing wrapper or JSON that does not parse all
    // read as an answer whose members are empty.
    answer.Parse(TextBetween(body, kCallbackMark, ")"));

    if (!answer.MemberText("message").empty()) {
        PostStatus(*job.window, &ToolTexts::answerMessage);
    } else {
        StoreAddresses(answer, *job.addresses);
        // Pictures and menu follow one reading of the stored addresses.
        const std::array<bool, 3> present = job.addresses->presentQualities();
        PostResultPictures(*job.window, present);
        job.window->post([present] { ShowTrayMenuItems(present); });
        PostStatus(*job.window, &ToolTexts::parseSucceeded);
    }
    regex.Destroy();
    answer.Destroy();
}

}  // namespace mvaddr
