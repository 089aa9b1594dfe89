#include "zip_package.h"

#include "tevrin_error.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace tevrin {

namespace {

const std::uint32_t kLocalHeader = 0x04034b50;
const std::uint32_t kCentralHeader = 0x02014b50;
const std::uint32_t kEndOfDirectory = 0x06054b50;
const qsizetype kEndOfDirectoryBytes = 22;
const qsizetype kLocalHeaderBytes = 30;
const qsizetype kCentralHeaderBytes = 46;
const std::uint16_t kStored = 0;
const std::uint16_t kDeflated = 8;
const std::uint16_t kUtf8Names = 1 << 11;
const std::uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;

[[noreturn]] void Unreadable(const std::string &why)
{
    throw Error("Пакет OpenDocument не прочитан: " + why);
}

// Little-endian fields, bounds checked.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : bytes(bytes) {}

    std::uint32_t At(qsizetype offset, int width) const
    {
        if (offset < 0 || offset + width > bytes.size())
            Unreadable("запись выходит за конец файла");
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    }
    QByteArray Bytes(qsizetype offset, qint64 size) const
    {
        if (offset < 0 || size < 0 || size > bytes.size() - offset)
            Unreadable("запись выходит за конец файла");
        return bytes.mid(offset, qsizetype(size));
    }

private:
    const QByteArray &bytes;
};

std::uint32_t Crc32(const QByteArray &data)
{
    return std::uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

QByteArray Inflated(const QByteArray &packed, qint64 size)
{
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        Unreadable("распаковка не началась");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(data.data());
    stream.avail_out = uInt(data.size());
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    if (!whole)
        Unreadable("сжатая запись повреждена");
    return data;
}

QByteArray Deflated(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

class Writer {
public:
    Writer &U16(std::uint32_t value) { return Put(value, 2); }
    Writer &U32(std::uint32_t value) { return Put(value, 4); }
    Writer &Bytes(const QByteArray &data)
    {
        bytes += data;
        return *this;
    }
    qsizetype Size() const { return bytes.size(); }
    QByteArray Take() { return std::move(bytes); }

private:
    Writer &Put(std::uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return *this;
    }
    QByteArray bytes;
};

} // namespace

std::vector<PackageEntry> ReadZipPackage(const QByteArray &zip, qint64 maxBytes)
{
    const Reader read(zip);
    qsizetype end = zip.size() - kEndOfDirectoryBytes;
    while (end >= 0 && read.At(end, 4) != kEndOfDirectory)
        --end;
    if (end < 0)
        Unreadable("нет оглавления архива");
    const std::uint32_t count = read.At(end + 10, 2);
    qsizetype at = read.At(end + 16, 4);
    std::vector<PackageEntry> entries;
    qint64 unpacked = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (read.At(at, 4) != kCentralHeader)
            Unreadable("оглавление архива повреждено");
        const std::uint32_t method = read.At(at + 10, 2);
        const std::uint32_t crc = read.At(at + 16, 4);
        const qint64 packedSize = read.At(at + 20, 4);
        const qint64 size = read.At(at + 24, 4);
        const qsizetype nameSize = read.At(at + 28, 2);
        const qsizetype extraSize = read.At(at + 30, 2);
        const qsizetype commentSize = read.At(at + 32, 2);
        const qsizetype local = read.At(at + 42, 4);
        const QByteArray name = read.Bytes(at + kCentralHeaderBytes, nameSize);
        at += kCentralHeaderBytes + nameSize + extraSize + commentSize;

        if (read.At(local, 4) != kLocalHeader)
            Unreadable("запись архива не найдена");
        // Entries may share their data: what they unpack to is counted together.
        unpacked += size;
        if (unpacked > maxBytes)
            Unreadable("архив слишком велик");
        const qsizetype dataAt = local + kLocalHeaderBytes + read.At(local + 26, 2) + read.At(local + 28, 2);
        const QByteArray packed = read.Bytes(dataAt, packedSize);
        QByteArray data;
        if (method == kStored && packedSize == size)
            data = packed;
        else if (method == kDeflated)
            data = Inflated(packed, size);
        else
            Unreadable("неизвестный способ сжатия");
        if (Crc32(data) != crc)
            Unreadable("контрольная сумма записи не сходится");
        entries.push_back({QString::fromUtf8(name), std::move(data)});
    }
    return entries;
}

QByteArray WriteZipPackage(const std::vector<PackageEntry> &entries)
{
    Writer zip;
    Writer directory;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry &entry = entries[i];
        const QByteArray name = entry.name.toUtf8();
        const std::uint16_t method = i == 0 ? kStored : kDeflated;
        const QByteArray packed = method == kStored ? entry.data : Deflated(entry.data);
        const std::uint32_t crc = Crc32(entry.data);
        const auto offset = std::uint32_t(zip.Size());
        zip.U32(kLocalHeader).U16(20).U16(kUtf8Names).U16(method).U16(0).U16(kDosDate1980);
        zip.U32(crc).U32(std::uint32_t(packed.size())).U32(std::uint32_t(entry.data.size()));
        zip.U16(std::uint32_t(name.size())).U16(0).Bytes(name).Bytes(packed);
        directory.U32(kCentralHeader).U16(20).U16(20).U16(kUtf8Names).U16(method).U16(0).U16(kDosDate1980);
        directory.U32(crc).U32(std::uint32_t(packed.size())).U32(std::uint32_t(entry.data.size()));
        directory.U16(std::uint32_t(name.size())).U16(0).U16(0).U16(0).U16(0).U32(0).U32(offset).Bytes(name);
    }
    const auto directoryAt = std::uint32_t(zip.Size());
    const auto directorySize = std::uint32_t(directory.Size());
    zip.Bytes(directory.Take());
    zip.U32(kEndOfDirectory).U16(0).U16(0).U16(std::uint32_t(entries.size())).U16(std::uint32_t(entries.size()));
    zip.U32(directorySize).U32(directoryAt).U16(0);
    return zip.Take();
}

} // namespace tevrin
