#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

QString FileFromCommandLine(int argc, char *argv[])
{
    // A core application only: the options are read before a display is needed.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(u"plindar-maker"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PLINDAR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Marks the hot areas of a skin picture and writes its skin code."_s);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"FILE"_s, u"A picture or a saved skin code to open."_s,
                                 u"[FILE]"_s);
    // The toolkit's own options, which the application object takes later.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "name",
                             "title", "visual", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount", "sync", "nograb", "dograb"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && parser.isSet(u"help"_s))
        parser.showHelp(0);
    if (parsed && parser.isSet(u"version"_s))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (!parsed || files.size() > 1) {
        const QString error = parsed ? u"Only one FILE can be opened."_s : parser.errorText();
        std::fputs(qPrintable(error + u"\n\n"_s + parser.helpText()), stderr);
        std::exit(2);
    }
    return files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();
}
