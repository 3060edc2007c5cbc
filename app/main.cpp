#include "frmmap.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Form<frmMap>().show();
    Form<frmMap>().offerRecovery();
    return app.exec();
}
