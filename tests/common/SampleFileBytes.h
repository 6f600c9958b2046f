#pragma once

// Sample files written and read byte by byte from the record layout alone (a little-endian int32
// count, then records of 68 little-endian IEEE doubles), independent of the program's reader and
// writer.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace samplefile {

using Record = std::array<double, 68>;

inline void appendInt32(QByteArray &bytes, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((bits >> shift) & 0xFF));
}

inline void appendDouble(QByteArray &bytes, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        bytes.append(static_cast<char>((bits >> shift) & 0xFF));
}

inline int32_t int32At(const QByteArray &bytes, qint64 offset)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(static_cast<unsigned char>(bytes[int(offset + i)])) << (8 * i);
    return static_cast<int32_t>(bits);
}

inline double doubleAt(const QByteArray &bytes, qint64 offset)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(static_cast<unsigned char>(bytes[int(offset + i)])) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Record k of a test file: slot 0 the time k * dt, slot j the value k * 1000 + j + 0.25.
inline Record numberedRecord(int k, double dt = 0.5)
{
    Record record;
    record[0] = k * dt;
    for (int j = 1; j < 68; ++j)
        record[j] = k * 1000.0 + j + 0.25;
    return record;
}

inline QByteArray fileBytes(int32_t count, const std::vector<Record> &records)
{
    QByteArray bytes;
    bytes.reserve(int(4 + records.size() * 544));
    appendInt32(bytes, count);
    for (const Record &record : records)
        for (double value : record)
            appendDouble(bytes, value);
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes count in the header and records 0..records-1 of numberedRecord, in chunks.
inline bool writeNumberedFile(const QString &path, int32_t count, int records, double dt = 0.5)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray header;
    appendInt32(header, count);
    if (file.write(header) != 4)
        return false;
    QByteArray chunk;
    for (int k = 0; k < records; ++k) {
        for (double value : numberedRecord(k, dt))
            appendDouble(chunk, value);
        if (chunk.size() >= 1 << 20 || k == records - 1) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return true;
}

struct Contents
{
    bool readable = false; // the header and every counted record are present
    int32_t count = 0;
    std::vector<Record> records;
};

// Reads the header and the records it counts.
inline Contents readFile(const QString &path)
{
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 4)
        return contents;
    contents.count = int32At(bytes, 0);
    if (contents.count < 0 || bytes.size() < 4 + qint64(contents.count) * 544)
        return contents;
    for (int32_t k = 0; k < contents.count; ++k) {
        Record record;
        for (int j = 0; j < 68; ++j)
            record[j] = doubleAt(bytes, 4 + qint64(k) * 544 + j * 8);
        contents.records.push_back(record);
    }
    contents.readable = true;
    return contents;
}

// Bitwise equality, so that NaN and -0.0 compare as what was written.
inline bool sameBits(const double *a, const double *b, int count = 68)
{
    return std::memcmp(a, b, sizeof(double) * size_t(count)) == 0;
}

} // namespace samplefile
