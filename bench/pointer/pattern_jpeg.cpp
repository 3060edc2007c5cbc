// Writes a square JPEG of a busy pattern, the picture the pointer-move benchmark opens.
// Usage: pattern_jpeg <path> <side>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int side = QByteArray(argv[2]).toInt();
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    return QImageWriter(QString::fromLocal8Bit(argv[1]), "jpg").write(picture) ? 0 : 1;
}
