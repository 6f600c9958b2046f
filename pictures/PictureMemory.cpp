#include "pictures/PictureMemory.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

constexpr qint64 kBytesPerPixel = 4;

QString memoryText(const char *text)
{
    return QCoreApplication::translate("PictureMemory", text);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A mapping a picture's pixels lie in, given back with the picture's last copy.
struct Mapping
{
    void *address = nullptr;
    size_t bytes = 0;
};

void unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// The pixels of the reader's room while it is mapped.
std::atomic<const void *> g_roomPixels{nullptr};

void unmapRoom(void *info)
{
    const void *pixels = static_cast<Mapping *>(info)->address;
    g_roomPixels.compare_exchange_strong(pixels, nullptr);
    unmap(info);
}

// The picture of the mapping's pixels, which the cleanup gives back with the picture's last copy.
QImage mappedPicture(void *address, int width, int height, QImage::Format format, QImageCleanupFunction cleanup)
{
    const qint64 bytes = kBytesPerPixel * width * height;
    auto *mapping = new Mapping{address, size_t(bytes)};
    return QImage(static_cast<uchar *>(address), width, height, int(kBytesPerPixel * width), format, cleanup, mapping);
}

// Whether the memory of the handle holds the bytes.
bool holds(int handle, qint64 bytes)
{
    struct stat status;
    return ::fstat(handle, &status) == 0 && bytes <= qint64(status.st_size);
}

// Writes the bytes at the start of the handle's file; false when it cannot.
bool writeWhole(int handle, const char *data, qint64 bytes)
{
    qint64 done = 0;
    while (done < bytes) {
        const ssize_t put = ::pwrite(handle, data + done, size_t(bytes - done), off_t(done));
        if (put > 0)
            done += put;
        else if (put == 0 || errno != EINTR)
            return false;
    }
    return true;
}

// Every seal of a file in memory: nothing can write, grow or shrink it, nor change its seals.
constexpr int kEverySeal = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// A file in memory of the name, filled by fill and sealed with the seals; -1 (errno kept) when it
// cannot be.
int sealedMemory(const char *name, const std::function<bool(int)> &fill, int seals)
{
    const int handle = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (handle >= 0 && fill(handle) && ::fcntl(handle, F_ADD_SEALS, seals) == 0)
        return handle;
    const int error = errno;
    if (handle >= 0)
        ::close(handle);
    errno = error;
    return -1;
}

qint64 pageRounded(qint64 bytes)
{
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    return (bytes + page - 1) / page * page;
}

} // namespace

PictureMemory::PictureMemory(qint64 maxPixels, QString &reason) : m_bytes(kBytesPerPixel * maxPixels)
{
    const auto sized = [this](int handle) { return ::ftruncate(handle, off_t(m_bytes)) == 0; };
    m_handle = sealedMemory("orvex-picture", sized, F_SEAL_GROW | F_SEAL_SHRINK);
    if (m_handle < 0)
        reason = memoryText("The memory for the picture cannot be made (%1).").arg(systemError());
}

PictureMemory::~PictureMemory()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

QImage PictureMemory::picture(QImage::Format format, int width, int height, QString &reason)
{
    const qint64 bytes = kBytesPerPixel * width * height;
    if (m_handle < 0 || width <= 0 || height <= 0 || bytes > m_bytes) {
        reason = memoryText("The picture reader gave a picture of %1 x %2 pixels, past its memory.").arg(width).arg(height);
        return QImage();
    }
    // What lies past the picture is given back, and nothing can change the picture any more.
    const qint64 kept = std::min(pageRounded(bytes), m_bytes);
    const int punch = FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE;
    if ((kept < m_bytes && ::fallocate(m_handle, punch, off_t(kept), off_t(m_bytes - kept)) != 0)
        || ::fcntl(m_handle, F_ADD_SEALS, F_SEAL_WRITE) != 0) {
        reason = memoryText("The memory of the picture cannot be kept (%1).").arg(systemError());
        return QImage();
    }
    void *address = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE, m_handle, 0);
    if (address == MAP_FAILED) {
        reason = memoryText("The memory of the picture cannot be mapped (%1).").arg(systemError());
        return QImage();
    }
    return mappedPicture(address, width, height, format, &unmap);
}

QImage PictureMemory::room(int handle, const QSize &size, QImage::Format format)
{
    const qint64 bytes = kBytesPerPixel * size.width() * size.height();
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 8 * kBytesPerPixel || !holds(handle, bytes))
        return QImage();
    // The pages are taken, zeroed once and mapped in one pass, not with a fault for each.
    void *address = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, handle, 0);
    if (address == MAP_FAILED)
        return QImage();
    g_roomPixels = address;
    return mappedPicture(address, size.width(), size.height(), format, &unmapRoom);
}

bool PictureMemory::isRoom(const QImage &picture)
{
    return !picture.isNull() && picture.constBits() == g_roomPixels.load();
}

bool PictureMemory::put(int handle, const QImage &picture)
{
    const qint64 bytes = picture.sizeInBytes();
    // Written, not mapped: the system takes the memory's pages as it copies, without a fault for each.
    return !picture.isNull() && picture.bytesPerLine() == kBytesPerPixel * picture.width() && holds(handle, bytes)
        && writeWhole(handle, reinterpret_cast<const char *>(picture.constBits()), bytes);
}

SealedBytes::SealedBytes(const QByteArray &bytes, QString &reason)
{
    const auto written = [&bytes](int handle) { return writeWhole(handle, bytes.constData(), bytes.size()); };
    m_handle = sealedMemory("orvex-picture-bytes", written, kEverySeal);
    if (m_handle < 0)
        reason = memoryText("The bytes of the picture cannot be handed to its reader (%1).").arg(systemError());
}

SealedBytes::~SealedBytes()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

bool SealedBytes::map(int handle, qint64 count, QByteArray &bytes)
{
    struct stat status;
    if (count < 0 || count > std::numeric_limits<int>::max() || ::fcntl(handle, F_GET_SEALS) != kEverySeal
        || ::fstat(handle, &status) != 0 || qint64(status.st_size) != count)
        return false;
    if (count == 0) {
        bytes = QByteArray();
        return true;
    }
    // The pages are there already: they are mapped at once, with nothing zeroed or copied.
    void *address = ::mmap(nullptr, size_t(count), PROT_READ, MAP_SHARED | MAP_POPULATE, handle, 0);
    if (address == MAP_FAILED)
        return false;
    bytes = QByteArray::fromRawData(static_cast<const char *>(address), int(count));
    return true;
}