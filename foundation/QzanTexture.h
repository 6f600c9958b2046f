#pragma once

#include <QString>

#include <cstdint>

// The texture of a part in the 3-D view: the image file and how it is mapped onto the part.
// Kept in a design as one text of "key=(values)" parts joined by "|".
class QzanTexture
{
public:
    QzanTexture();

    void reset();
    // Takes the parts the text names; fields it does not name keep their values. Returns 0.
    int32_t fromString(const QString &text);
    void toString(QString &text) const;
    // Every field but the image-type markers.
    bool isEqual(const QzanTexture &other) const;
    bool operator==(const QzanTexture &other) const { return isEqual(other); }
    bool operator!=(const QzanTexture &other) const { return !isEqual(other); }

    QString file() const { return m_file; }
    void setFile(const QString &file);
    // The stored file name itself, for a binder; detectImageType after writing through it.
    QString *fileAddress() { return &m_file; }
    void detectImageType();
    // The file name without its folder: the text after the last "/".
    void fileName(QString &text) const;

    bool isBmp() const { return m_bmp; }
    bool isJpeg() const { return m_jpeg; }
    bool isPng() const { return m_png; }

    double origin[3];
    double position[3];
    double scale[3];
    int32_t flipr;
    int32_t flips;
    int32_t flipt;
    int32_t repeat;
    int32_t interpolate;
    double rotate; // degrees
    int32_t preventseam;

private:
    QString m_file;
    bool m_bmp = false;
    bool m_jpeg = false;
    bool m_png = false;
};
