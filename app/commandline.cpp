/*
 * Reads the command line with a short-lived core application and turns it into one absolute path,
 * an empty string, or the end of the process. The toolkit's options are registered beside the
 * program's own, so that the parser accepts them and their values are not taken for files, but
 * nothing here acts on them. One builder fills both parsers: the first does the parsing, the
 * second serves only to print the longer help.
 */
#include "commandline.h"

#include "filepath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct ToolkitOption
{
    const char *name;
    const char *value; // nullptr: a switch
    const char *description;
};

// The toolkit's own options, which the application object takes later.
constexpr ToolkitOption ToolkitOptions[] = {
    {"platform", "name[:options]", "The window system plugin to use, such as xcb or wayland."},
    {"platformpluginpath", "path", "Where to look for window system plugins."},
    {"platformtheme", "name", "The platform theme to use."},
    {"plugin", "name", "Loads an extra input plugin."},
    {"display", "name", "The X display to use (xcb only)."},
    {"qwindowgeometry", "geometry", "The geometry of the first window."},
    {"qwindowicon", "icon", "The icon of the first window."},
    {"qwindowtitle", "title", "The title of the first window."},
    {"session", "id", "Restores the application from an earlier session."},
    {"name", "name", "The application name the window system is told."},
    {"title", "title", "The title of the first window (xcb only)."},
    {"visual", "visual", "The X visual to use (xcb only)."},
    {"style", "style", "The widget style to use, such as Fusion."},
    {"stylesheet", "file", "A style sheet to apply."},
    {"reverse", nullptr, "Lays the windows out right to left."},
    {"widgetcount", nullptr, "Prints how many widgets were left at the end."},
    {"sync", nullptr, "Runs the X connection synchronously (xcb only)."},
    {"nograb", nullptr, "Never grabs the mouse or keyboard (xcb only)."},
    {"dograb", nullptr, "Grabs the mouse and keyboard even when debugging (xcb only)."},
};

/// The program's options; the toolkit's are listed only with toolkit set.
void addOptions(QCommandLineParser &parser, bool toolkit)
{
    parser.setApplicationDescription(
        u"Marks the hot areas of a skin picture and writes its skin code."_s);
    // Without this mode -platform would be read as a bundle of one-letter options, -p, -l, -a and
    // so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Registers --help-all as well as --help, which is why both can be asked for by name below.
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(u"FILE"_s, u"A picture or a saved skin code to open."_s,
                                 u"[FILE]"_s);
    for (const ToolkitOption &o : ToolkitOptions) {
        // An empty value name makes a switch. With a name the option takes the next argument too,
        // so "-style Fusion a.png" leaves a.png as the one positional argument.
        QCommandLineOption option(QString::fromLatin1(o.name), QString::fromLatin1(o.description),
                                  o.value ? QString::fromLatin1(o.value) : QString());
        // Hidden options are left out of the help text but are still parsed.
        if (!toolkit)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

QString FileFromCommandLine(int argc, char *argv[])
{
    // A core application only: the options are read before a display is needed.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(u"plindar-maker"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(PLINDAR_VERSION));

    QCommandLineParser parser;
    addOptions(parser, false);
    // parse() only reports a fault, where process() would exit with a status of its own; help and
    // version therefore have to be handled by hand. Each test asks for parsed first, so --help
    // beside an unknown option counts as a fault.
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && parser.isSet(u"help"_s))
        parser.showHelp(0);
    if (parsed && parser.isSet(u"help-all"_s)) {
        QCommandLineParser all;
        addOptions(all, true);
        all.showHelp(0);
    }
    if (parsed && parser.isSet(u"version"_s))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    // The parser sets no limit on positional arguments, so "a.png b.png" parses well and is turned
    // down here, with a text of its own.
    if (!parsed || files.size() > 1) {
        const QString error = parsed ? u"Only one FILE can be opened."_s : parser.errorText();
        std::fputs(qPrintable(error + u"\n\n"_s + parser.helpText()), stderr);
        std::exit(2);
    }
    if (files.isEmpty())
        return {};
    // Qt reads the arguments as UTF-8 and loses any other bytes; the name is taken from the
    // argument's own bytes, the last that reads as it (the file follows the options).
    QString file = files.front();
    // Stops before argv[0], the program's own name. If no argument matches, the name as Qt decoded
    // it stands.
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == file) {
            file = PathFromBytes(argv[i]);
            break;
        }
    }
    // Resolved against the current directory; the file need not exist.
    return QFileInfo(file).absoluteFilePath();
}
