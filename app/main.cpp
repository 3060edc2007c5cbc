#include "frmmap.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(u":/icon/%1.png"_s.arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(u"" PLINDAR_APP_ID ""_s);
    Form<frmMap>().show();
    return app.exec();
}
