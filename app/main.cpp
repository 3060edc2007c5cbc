#include "commandline.h"
#include "frmmap.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int terminationPipe[2] = {-1, -1};

void onTermination(int)
{
    const char byte = 1;
    // Only the write is safe here; the event loop takes it from there.
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// A logout, a shutdown or SIGTERM closes the map window as its close box does, so that the
// view options and the placement are stored; nothing is asked of the user.
void endSession()
{
    if (frmMap *map = Loaded<frmMap>(); map && !ProgramEnded())
        map->close();
}

} // namespace

int main(int argc, char *argv[])
{
    const QString file = FileFromCommandLine(argc, argv);
    // The menu bar stays in the map window, above the client area its layout works in; this
    // also spares the look-up of a global menu bar service at start-up.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [](QSessionManager &) { endSession(); });
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto *termination = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(termination, &QSocketNotifier::activated, [] {
            // Emptied, or the notifier would fire again at once, for ever.
            char bytes[16];
            while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
            }
            endSession();
        });
        struct sigaction action = {};
        action.sa_handler = onTermination;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(u":/icon/%1.png"_s.arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(u"" PLINDAR_APP_ID ""_s);
    frmMap &map = Form<frmMap>();
    map.show();
    map.offerRecovery();
    // The session may have ended while the offer was up, before the application's loop runs.
    if (ProgramEnded())
        return 0;
    // Once the window is up, so that any message about the file stands over it.
    if (!file.isEmpty())
        QTimer::singleShot(0, &map, [&map, file] { map.openPath(file); });
    return app.exec();
}
