/*
 * Turns the program's arguments into a CommandLine with Qt's parser. Each option's help line shows
 * the default of a fresh Settings. The result is Error with its text, ShowHelp, or Run with those
 * defaults, each overridden by the options given. ArgumentsOf builds the list this takes from
 * main's argv.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "kit/QtText.h"

namespace mvaddr {

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine result;
    const Settings defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Finds the download addresses of a music video's page address."));
    // Registers -h and --help.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption pagePrefix(QStringLiteral("page-prefix"),
                                        QStringLiteral("Video page address prefix (default %1).")
                                            .arg(ToQString(defaults.videoPagePrefix)),
                                        QStringLiteral("prefix"));
    const QCommandLineOption endpoint(QStringLiteral("endpoint"),
                                      QStringLiteral("Video-address interface (default %1).")
                                          .arg(ToQString(defaults.videoUrlEndpoint)),
                                      QStringLiteral("address"));
    const QCommandLineOption contact(QStringLiteral("contact"),
                                     QStringLiteral("Messenger contact number (default %1).")
                                         .arg(ToQString(defaults.contactNumber)),
                                     QStringLiteral("number"));
    parser.addOptions({pagePrefix, endpoint, contact});
    // Taken before parsing, so the help text is there in every outcome, errors included.
    result.helpText = parser.helpText();
    if (QCoreApplication::instance() == nullptr && !arguments.isEmpty()) {
        // Without an application object Qt cannot know the program's name
        // for the usage line.
        result.helpText.replace(QStringLiteral("<executable_name>"), arguments.constFirst());
    }

    // parse, unlike process, neither prints nor exits; it fails on an unknown option or a missing
    // value.
    if (!parser.parse(arguments)) {
        result.outcome = CommandLine::Outcome::Error;
        result.errorText = parser.errorText();
        return result;
    }
    if (parser.isSet(helpOption)) {
        result.outcome = CommandLine::Outcome::ShowHelp;
        return result;
    }
    // The program name is not positional; any other bare argument is refused, and the first one is
    // named.
    if (!parser.positionalArguments().isEmpty()) {
        result.outcome = CommandLine::Outcome::Error;
        result.errorText = QStringLiteral("Unexpected argument: %1")
                               .arg(parser.positionalArguments().constFirst());
        return result;
    }
    // An option that is not given keeps its default.
    if (parser.isSet(pagePrefix)) {
        result.settings.videoPagePrefix = FromQString(parser.value(pagePrefix));
    }
    if (parser.isSet(endpoint)) {
        result.settings.videoUrlEndpoint = FromQString(parser.value(endpoint));
    }
    if (parser.isSet(contact)) {
        result.settings.contactNumber = FromQString(parser.value(contact));
    }
    return result;
}

QStringList ArgumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

}  // namespace mvaddr
