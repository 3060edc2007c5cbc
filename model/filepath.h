#pragma once

#include <QByteArray>
#include <QString>

// On Linux a file name is bytes, and Qt reads them as UTF-8, losing any that are not. The
// program keeps such a name as a string that gives its bytes back, and opens it through them.

/// A file name's bytes as a path: UTF-8 where it is valid; every other byte b is kept as the
/// lone surrogate U+DC00 + b, which no UTF-8 name holds.
QString PathFromBytes(QByteArrayView bytes);

/// The bytes a path names: the reverse of PathFromBytes.
QByteArray PathBytes(QStringView path);

/// A name for path that Qt's file classes open: the path itself where its bytes are UTF-8,
/// else the system's name of a handle held on the file, while this object lives.
class OpenablePath
{
public:
    explicit OpenablePath(const QString &path);
    ~OpenablePath();
    OpenablePath(const OpenablePath &) = delete;
    OpenablePath &operator=(const OpenablePath &) = delete;

    const QString &path() const { return openable; }

private:
    int handle = -1;
    QString openable;
};

/// A path a Qt chooser or drop gave, whose file name Qt may have read with its bytes lost:
/// where no file has that name but exactly one in its folder reads as it, that one.
QString FoundPath(const QString &path);
