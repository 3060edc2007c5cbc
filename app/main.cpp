#include "commandline.h"
#include "frmmap.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    const QString file = FileFromCommandLine(argc, argv);
    QApplication app(argc, argv);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(u":/icon/%1.png"_s.arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(u"" PLINDAR_APP_ID ""_s);
    frmMap &map = Form<frmMap>();
    map.show();
    map.offerRecovery();
    // Once the window is up, so that any message about the file stands over it.
    if (!file.isEmpty())
        QTimer::singleShot(0, &map, [&map, file] { map.openPath(file); });
    return app.exec();
}
