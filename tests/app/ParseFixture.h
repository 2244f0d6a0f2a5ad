#pragma once

#include <QTest>

#include <string>

#include "FakeVideoServer.h"
#include "app/ToolTexts.h"
#include "tests/app/ToolFixture.h"

namespace mvaddr {

// The tool started against the fake video-address interface on 127.0.0.1.
class ParseFixture : public ToolFixture {
  protected:
    Settings settings() const override {
        return Settings{.videoUrlEndpoint = Text(server.Endpoint())};
    }

    Text status() { return window().statusLine().content(); }

    // The status line shows a parse's last word: its worker has ended.
    bool parseEnded() {
        const Text now = status();
        return now == Texts().parseSucceeded || now == Texts().answerMessage;
    }

    // Puts the page address of the video into the box and clicks "开始解析";
    // true once the parse has ended.
    bool parse(const std::string& videoNumber) {
        window().addressBox().setContent(Settings{}.videoPagePrefix + videoNumber);
        Click(window().startParseButton());
        return QTest::qWaitFor([this] { return parseEnded(); }, 20000);
    }

    // No parse worker holds the stored addresses any more: the globals hold
    // one share and this call another.
    static bool workersEnded() { return SharedVideoAddresses().use_count() == 2; }

    testing::FakeVideoServer server;
};

}  // namespace mvaddr
