/*
 * Wraps one stream into a version-3 compound file with 512-byte sectors, the container that .xls
 * files use. The stream is padded to at least 4096 bytes, so it lies in regular sectors and no
 * mini FAT or mini stream is needed. Sectors are laid out as data first, then a single directory
 * sector, then the FAT sectors, then any DIFAT sectors. The number of FAT sectors is found by
 * iteration, since they must also map themselves. The FAT and DIFAT are then filled to match that
 * layout.
 */
#include "export/compoundfile.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace spreadsheet {

namespace {

constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;
constexpr int kEntriesPerFat = kSector / 4;          // 128
constexpr int kEntriesPerDifat = kEntriesPerFat - 1; // the last one links to the next

void put16(char* p, quint16 v) {
    qToLittleEndian(v, p);
}
void put32(char* p, quint32 v) {
    qToLittleEndian(v, p);
}

// A 128-byte directory entry.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
    // The name is stored as UTF-16 from offset 0, up to 31 characters; the stored length counts
    // bytes including the terminator, so "Workbook" gives 18.
    QByteArray e(128, '\0');
    char* p = e.data();
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(p + 2 * i, n.at(i).unicode());
    put16(p + 64, quint16((n.size() + 1) * 2));
    p[66] = char(type);
    p[67] = 1;                // black
    put32(p + 68, kNoStream); // left sibling
    put32(p + 72, kNoStream); // right sibling
    put32(p + 76, child);
    put32(p + 116, start);
    put32(p + 120, size);
    return e;
}

} // namespace

QByteArray compoundFile(const QString& streamName, const QByteArray& streamData) {
    QByteArray stream = streamData;
    // Padding up to the 4096-byte mini stream cut-off keeps the stream out of the mini stream. The
    // padded size is also the size recorded in the directory.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int dataSectors = int((stream.size() + kSector - 1) / kSector);
    const int dirSectors = 1;

    // FAT sectors must map every sector including themselves and the DIFAT sectors.
    int fatSectors = 1, difatSectors = 0;
    // Grows the FAT until it covers every sector. For a 1 MiB stream: 2048 data sectors + 1
    // directory + 17 FAT = 2066 ≤ 17·128, while 16 FAT sectors cannot cover 2065. DIFAT sectors
    // appear only beyond 109 FAT sectors.
    for (;;) {
        difatSectors = fatSectors <= kHeaderDifat
                           ? 0
                           : (fatSectors - kHeaderDifat + kEntriesPerDifat - 1) / kEntriesPerDifat;
        const int total = dataSectors + dirSectors + fatSectors + difatSectors;
        if (fatSectors * kEntriesPerFat >= total)
            break;
        ++fatSectors;
    }

    // Sector numbers count from the first sector after the header: data starts at 0, and the
    // directory, FAT and DIFAT follow in that order.
    const quint32 dirStart = quint32(dataSectors);
    const quint32 fatStart = dirStart + quint32(dirSectors);
    const quint32 difatStart = fatStart + quint32(fatSectors);
    const int totalSectors = dataSectors + dirSectors + fatSectors + difatSectors;

    // Data sectors form one chain, 0 → 1 → … → end; FAT entries past the last sector stay free.
    std::vector<quint32> fat(size_t(fatSectors) * kEntriesPerFat, kFree);
    for (int i = 0; i < dataSectors; ++i)
        fat[size_t(i)] = i + 1 < dataSectors ? quint32(i + 1) : kEndOfChain;
    fat[dirStart] = kEndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[fatStart + quint32(i)] = kFatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[difatStart + quint32(i)] = kDifatSector;

    QByteArray out;
    // One extra sector for the header.
    out.reserve(kSector * (totalSectors + 1));

    // Header.
    QByteArray header(kSector, '\0');
    char* h = header.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, signature, 8);
    put16(h + 24, 0x003E); // minor version
    put16(h + 26, 0x0003); // major version 3
    put16(h + 28, 0xFFFE); // little-endian
    put16(h + 30, 9);      // 512-byte sectors
    put16(h + 32, 6);      // 64-byte mini sectors
    put32(h + 44, quint32(fatSectors));
    put32(h + 48, dirStart);
    put32(h + 56, 4096);        // mini stream cut-off
    put32(h + 60, kEndOfChain); // no mini FAT
    // Zero mini FAT sectors.
    put32(h + 64, 0);
    put32(h + 68, difatSectors > 0 ? difatStart : kEndOfChain);
    put32(h + 72, quint32(difatSectors));
    // The header lists the first 109 FAT sector numbers; the unused slots are free.
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(h + 76 + 4 * i, i < fatSectors ? fatStart + quint32(i) : kFree);
    out.append(header);

    // Stream data, padded to whole sectors.
    out.append(stream);
    // Zero-fill to a whole number of sectors.
    out.append(QByteArray(dataSectors * kSector - stream.size(), '\0'));

    // Directory: the root storage and the one stream; the other two slots are empty.
    QByteArray dir;
    // The root's child is entry 1, the stream; with no mini stream, its start is end-of-chain and
    // its size is 0.
    dir.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    // The stream starts at sector 0 and has no child.
    dir.append(directoryEntry(streamName, 2, kNoStream, 0, streamSize));
    for (int i = 0; i < 2; ++i) {
        QByteArray empty(128, '\0');
        // Unused entries have no siblings and no child.
        put32(empty.data() + 68, kNoStream);
        put32(empty.data() + 72, kNoStream);
        put32(empty.data() + 76, kNoStream);
        dir.append(empty);
    }
    out.append(dir);

    // FAT.
    QByteArray fatBytes(int(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes.data() + 4 * i, fat[i]);
    out.append(fatBytes);

    // DIFAT sectors: the FAT sectors after the first 109, chained by their last entry.
    for (int d = 0; d < difatSectors; ++d) {
        QByteArray sector(kSector, '\0');
        for (int i = 0; i < kEntriesPerDifat; ++i) {
            // DIFAT sector d continues after the header's 109 entries, holding 127 FAT sector
            // numbers each.
            const int fatIndex = kHeaderDifat + d * kEntriesPerDifat + i;
            put32(sector.data() + 4 * i,
                  fatIndex < fatSectors ? fatStart + quint32(fatIndex) : kFree);
        }
        put32(sector.data() + 4 * kEntriesPerDifat,
              d + 1 < difatSectors ? difatStart + quint32(d + 1) : kEndOfChain);
        out.append(sector);
    }
    return out;
}

} // namespace spreadsheet
