// Prints ConfigPath() as seen from wherever tst_configpath puts a copy of this program.
#include "inifile.h"

#include <QFile>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::puts(QFile::encodeName(ConfigPath()).constData());
    return 0;
}
