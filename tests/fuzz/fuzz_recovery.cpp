// Arbitrary bytes as a recovery file: the reader must survive them, and whatever it reads
// well, written out again, must read back the same.
#include "recovery.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {

// The file starts with its magic and format number, then the CRC-16 of what follows.
constexpr qsizetype ChecksumAt = 8;
constexpr qsizetype PayloadAt = ChecksumAt + 2;

void check(const QByteArray &bytes)
{
    QString error;
    const std::optional<Recovery> recovery = ParseRecovery(bytes, error);
    if (!recovery) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    const std::optional<Recovery> again = ParseRecovery(SerializeRecovery(*recovery), error);
    if (!again || !(again->map == recovery->map) || again->written != recovery->written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(bytes);
    // Nearly every change fails the checksum: read the same bytes once more with it made
    // right, so that the search reaches the contents too.
    if (bytes.size() >= PayloadAt) {
        QByteArray mended = bytes;
        qToBigEndian(quint16(qChecksum(QByteArrayView(bytes).sliced(PayloadAt))),
                     mended.data() + ChecksumAt);
        check(mended);
    }
    return 0;
}
