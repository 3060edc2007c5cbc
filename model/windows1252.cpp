#include "windows1252.h"

#include <algorithm>
#include <iterator>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isHigh(char16_t c)
{
    return c >= 0x80 && c < 0xA0;
}

/// The byte of one UTF-16 unit, or -1 where the code page has no place for it.
int encoded(char16_t c)
{
    if (c < 0x100 && !isHigh(c))
        return c;
    // U+20AC sits at index 0 and gives 0x80; U+0080 is in no entry and gives -1.
    const auto *found = std::find(std::begin(High), std::end(High), c);
    return found == std::end(High) ? -1 : int(0x80 + (found - High));
}

} // namespace

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        // char may be signed; without the cast 0x80 would be -128 and miss the table.
        const auto byte = static_cast<unsigned char>(c);
        *out++ = isHigh(byte) ? QChar(High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray EncodeWindows1252(QStringView text, qsizetype *replaced)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype lost = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (const int byte = encoded(c); byte >= 0) {
            bytes.append(char(byte));
            continue;
        }
        // A byte of a file name that is not UTF-8 (see PathFromBytes) is written as it was.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            bytes.append(char(c - 0xDC00));
            continue;
        }
        ++lost;
        bytes.append('?');
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    if (replaced)
        *replaced += lost;
    return bytes;
}
