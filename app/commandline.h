#pragma once

#include <QString>

/// The file named on the command line, as an absolute path; empty when none is named.
/// --help, --help-all, --version and a faulty command line end the program here, before a
/// display is needed: the first three print to stdout and exit with 0, a fault prints the
/// usage to stderr and exits with 2.
QString FileFromCommandLine(int argc, char *argv[]);
