#pragma once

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
