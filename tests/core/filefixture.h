#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <unistd.h>

/// The bytes of a file; empty when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

/// Replaces a file's bytes, failing the test when that is not possible.
inline void store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// While it lives the test acts as an ordinary user who owns folder, since root may read and
/// write any file; a test run by an ordinary user stays as it is. The real user changes too,
/// as access() asks about that one; root stays the saved user, to come back to.
class Unprivileged
{
public:
    explicit Unprivileged(const QString &folder)
        : dropped(::geteuid() == 0 &&
                  ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0 &&
                  ::setresuid(65534, 65534, 0) == 0)
    {}
    ~Unprivileged()
    {
        if (dropped)
            QVERIFY(::setresuid(0, 0, 0) == 0);
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

private:
    bool dropped = false;
};
