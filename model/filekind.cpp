/*
 * Asks the system what a path leads to, through symbolic links, and puts the answer into words for
 * messages.
 */
#include "filekind.h"

#include "filepath.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

QString NotAFileKind(const QString &path)
{
    struct stat info = {};
    // A failed stat gives an empty answer too, so empty does not prove that the file exists.
    if (::stat(PathBytes(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return u"a folder"_s;
    if (S_ISFIFO(info.st_mode))
        return u"a named pipe"_s;
    if (S_ISSOCK(info.st_mode))
        return u"a socket"_s;
    return u"a device"_s;
}

QString NotAFileReason(const QString &path)
{
    const QString kind = NotAFileKind(path);
    return kind.isEmpty() ? QString() : u"It is %1, not a file."_s.arg(kind);
}
