#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

// The memory a picture's pixels come back in from the picture reader: a file that lives in memory
// only, which the program makes before the reader starts, at 4 bytes a pixel of the bound and sealed
// at that size, so that neither side can grow or shrink it. The reader writes the pixels into it; once
// the reader has ended, the program seals it against writing and maps the picture's part of it
// privately, so the pixels are never copied again. Nothing of it outlives the picture and the handle.
class PictureMemory
{
public:
    // The handle the reader finds the memory on.
    static constexpr int ReaderHandle = STDERR_FILENO + 1;

    // Memory for a picture of at most maxPixels pixels; without a handle (with reason) when it cannot
    // be made.
    PictureMemory(qint64 maxPixels, QString &reason);
    ~PictureMemory();
    PictureMemory(const PictureMemory &) = delete;
    PictureMemory &operator=(const PictureMemory &) = delete;

    // The handle of the memory; -1 when it was not made.
    int handle() const { return m_handle; }

    // The picture of the format and size the reader wrote, at most the bound's pixels; null (with
    // reason) when it cannot be had. Call it only once the reader has ended.
    QImage picture(QImage::Format format, int width, int height, QString &reason);

    // The reader's side: a picture of the size and form whose pixels lie at the start of the memory of
    // the handle, for a decoder to decode into; null when they do not fit or cannot be mapped.
    static QImage room(int handle, const QSize &size, QImage::Format format);
    // The reader's side: whether the picture is the room, still mapped.
    static bool isRoom(const QImage &picture);
    // The reader's side: writes the picture's rows at the start of the memory of the handle; false when
    // they do not fit or cannot be written.
    static bool put(int handle, const QImage &picture);

private:
    int m_handle = -1;
    qint64 m_bytes = 0;
};

// The bytes of a picture's file handed to the picture reader: a file that lives in memory only, which
// the program fills and seals against every change (writing, growing, shrinking, new seals) before the
// reader starts. The reader maps it read-only and decodes in place; nothing of the bytes goes through
// its socket. Nothing of it outlives the object and the handle.
class SealedBytes
{
public:
    // The handle the reader finds the bytes on.
    static constexpr int ReaderHandle = PictureMemory::ReaderHandle + 1;

    // The bytes sealed; without a handle (with reason) when they cannot be.
    SealedBytes(const QByteArray &bytes, QString &reason);
    ~SealedBytes();
    SealedBytes(const SealedBytes &) = delete;
    SealedBytes &operator=(const SealedBytes &) = delete;

    // The handle of the bytes; -1 when they were not sealed.
    int handle() const { return m_handle; }

    // The reader's side: the count bytes of the handle, mapped read-only for the rest of the process;
    // false when the handle is not sealed against every change or holds another count of bytes.
    static bool map(int handle, qint64 count, QByteArray &bytes);

private:
    int m_handle = -1;
};
