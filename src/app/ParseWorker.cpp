#include "app/ParseWorker.h"

#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "app/MainWindow.h"
#include "app/RunTime.h"
#include "app/ToolTexts.h"
#include "app/TrayCommands.h"
#include "forms/Pictures.h"
#include "net/StatusText.h"
#include "net/WebRequest.h"
#include "script/JsonObject.h"
#include "script/RegexObject.h"
#include "text/CodePage.h"
#include "text/MillisecondStamp.h"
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

// Asks for the video's addresses and loads the answer's JSON text into
// `answer`. False when the request failed or the answer cannot be read.
bool LoadAnswer(const ParseJob& job, const Text& videoNumber, JsonObject& answer) {
    std::optional<Text> json;
    {
        Text statusText;
        const Text body = WebRequest(RequestAddress(job.endpoint, videoNumber), 0, "", nullptr,
                                     nullptr, "", nullptr, false, "", "", "", "", "",
                                     job.timeoutSeconds, nullptr, &statusText);
        if (!IsSuccessStatus(statusText)) {
            return false;
        }
        json = JsonTextOf(Utf8ToAnsi(body));
    }  // The raw body goes before the document is built.
    return json && answer.Parse(*json);
}

std::array<Text, 3> AddressesOf(const JsonObject& answer) {
    std::array<Text, 3> addresses;
    for (const Quality quality : kQualities) {
        addresses[IndexOf(quality)] =
            CutBeforeQuery(answer.MemberText(PartsOf(quality).jsonMember));
    }
    return addresses;
}

void ShowResultPictures(const std::array<bool, 3>& present) {
    MainWindow* mainWindow = LoadedMainWindow();
    if (mainWindow == nullptr) {
        return;
    }
    for (const Quality quality : kQualities) {
        mainWindow->showResultPicture(
            quality, present[IndexOf(quality)] ? ResultPicture::Available : ResultPicture::Missing);
    }
}

// The window changes only while the worker's parse is still the latest: by
// the time they run on the user-interface thread, a newer click may have
// cleared the results. The status texts are chosen there, where they are made.
void PostFound(const ParseJob& job, const std::array<bool, 3>& present) {
    job.window->post([addresses = job.addresses, parse = job.parse, present] {
        if (addresses->isLatest(parse)) {
            ShowResultPictures(present);
            ShowTrayMenuItems(present);
            ShowStatus(Texts().parseSucceeded);
        }
    });
}

void PostFailed(const ParseJob& job) {
    job.window->post([addresses = job.addresses, parse = job.parse] {
        if (addresses->isLatest(parse)) {
            ShowStatus(Texts().answerMessage);
        }
    });
}

void RunParse(const ParseJob& job) {
    RegexObject regex;
    JsonObject answer;
    // Read only now, after both objects exist, and not checked again.
    const Text pageAddress = job.window->addressText();
    regex.Execute("/(\\d+)", pageAddress);
    const Text videoNumber = regex.GroupText(1, 1);

    if (!LoadAnswer(job, videoNumber, answer) || !answer.MemberText("message").empty()) {
        PostFailed(job);
    } else {
        std::array<Text, 3> addresses = AddressesOf(answer);
        std::array<bool, 3> present{};
        for (const Quality quality : kQualities) {
            present[IndexOf(quality)] = !addresses[IndexOf(quality)].empty();
        }
        // An answer that parses and has no "message" is a success, also when
        // all three addresses are empty: the server said there are none.
        if (job.addresses->storeIfLatest(job.parse, std::move(addresses))) {
            PostFound(job, present);
        }
    }
    regex.Destroy();
    answer.Destroy();
}

}  // namespace

Text CutBeforeQuery(Text address) {
    const int query = FindText(address, "?");
    if (query > 0) {
        address.resize(static_cast<std::size_t>(query) - 1);
    }
    return address;
}

std::optional<Text> JsonTextOf(Text answer) {
    const int mark = FindText(answer, kCallbackMark);
    if (mark < 1) {
        return std::nullopt;
    }
    const std::size_t start = static_cast<std::size_t>(mark) - 1 + std::strlen(kCallbackMark);
    // A byte search is safe here: ")" is never the second byte of a
    // two-byte character in code page 936.
    const std::size_t end = answer.rfind(')');
    if (end == Text::npos || end < start) {
        return std::nullopt;
    }
    // Cut in place: the answer may be megabytes long.
    answer.erase(end);
    answer.erase(0, start);
    return answer;
}

void StartParseWorker(ParseJob job) {
    try {
        std::thread([job = std::move(job)] { ParseWorker(job); }).detach();
    } catch (const std::system_error&) {
        // No thread: the status keeps "马上就好啦！不要着急！".
    }
}

void ParseWorker(const ParseJob& job) {
    try {
        RunParse(job);
    } catch (...) {
        // Any failure of the worker (out of memory, a text too long) ends
        // like a failed request: nothing stored, the failure status shown.
        try {
            job.addresses->storeIfLatest(job.parse, {});
            PostFailed(job);
        } catch (...) {
            // Not even that: the status keeps "马上就好啦！不要着急！".
        }
    }
}

}  // namespace mvaddr
