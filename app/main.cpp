#include "commandline.h"
#include "frmmap.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    const QString file = FileFromCommandLine(argc, argv);
    QApplication app(argc, argv);
    frmMap &map = Form<frmMap>();
    map.show();
    // Once the window is up, so that any message about the file stands over it.
    if (!file.isEmpty())
        QTimer::singleShot(0, &map, [&map, file] { map.openPath(file); });
    return app.exec();
}
