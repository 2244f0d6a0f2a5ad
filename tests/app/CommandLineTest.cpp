/*
 * Tests ParseCommandLine on argument lists. They cover the defaults, overrides of the video page
 * prefix, endpoint and contact number, the help text, and the rejection of wrong input.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace mvaddr {
namespace {

CommandLine Parse(QStringList arguments) {
    // A program name goes first, as it does in a process's argument list, so every test lists only
    // the options.
    arguments.prepend("mvaddr");
    return ParseCommandLine(arguments);
}

TEST(CommandLine, WithoutOptionsTheDefaultsHold) {
    const CommandLine parsed = Parse({});
    EXPECT_EQ(parsed.outcome, CommandLine::Outcome::Run);
    EXPECT_EQ(parsed.settings.videoPagePrefix, "http://v.yinyuetai.com/video/");
    EXPECT_EQ(parsed.settings.videoUrlEndpoint, "http://www.yinyuetai.com/api/info/get-video-urls");
    EXPECT_EQ(parsed.settings.contactNumber, "10000");
}

// Both forms are accepted: the value as the next argument and the value after "=".
TEST(CommandLine, OptionsOverrideTheSettingsForOneRun) {
    const CommandLine parsed = Parse({"--page-prefix", "http://127.0.0.1:8080/video/",
                                      "--endpoint=http://127.0.0.1:8080/api", "--contact", "4242"});
    EXPECT_EQ(parsed.outcome, CommandLine::Outcome::Run);
    EXPECT_EQ(parsed.settings.videoPagePrefix, "http://127.0.0.1:8080/video/");
    EXPECT_EQ(parsed.settings.videoUrlEndpoint, "http://127.0.0.1:8080/api");
    EXPECT_EQ(parsed.settings.contactNumber, "4242");
}

TEST(CommandLine, HelpAndMistakesAreReported) {
    const CommandLine help = Parse({"--help"});
    EXPECT_EQ(help.outcome, CommandLine::Outcome::ShowHelp);
    // The help text names each of the three options.
    for (const char* option : {"--page-prefix", "--endpoint", "--contact"}) {
        EXPECT_TRUE(help.helpText.contains(option)) << option;
    }
    // An unknown option, an option without its value and a stray positional argument each lead to
    // Error with a message.
    for (const QStringList& wrong :
         {QStringList{"--colour"}, QStringList{"--endpoint"}, QStringList{"stray"}}) {
        const CommandLine parsed = Parse(wrong);
        EXPECT_EQ(parsed.outcome, CommandLine::Outcome::Error) << wrong.join(' ').toStdString();
        EXPECT_FALSE(parsed.errorText.isEmpty());
    }
}

}  // namespace
}  // namespace mvaddr
