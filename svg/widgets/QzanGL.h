#pragma once

#include "svg/QzanPainterPlayer.h"

#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class QzanSvg;

// Holds one SVG document with a painter player: creates empty documents, reads them from .svg files
// and paints them on any painter.
class QzanGL
{
public:
    QzanGL();
    virtual ~QzanGL();

    QzanGL(const QzanGL &) = delete;
    QzanGL &operator=(const QzanGL &) = delete;

    // Asks for an .svg file and reads it; 0 when none is chosen.
    virtual int32_t openFile();
    // Reads the file into a new document that replaces the held one; a file that fails to read leaves
    // the held document as it was and its message in errorText. Returns the reader's code.
    virtual int32_t readFile(const QString &fileName);
    // 1055 without a document, 1056 without a painter, else the player's result within the bound. A
    // paint of the document stopped at its bound is warned of once.
    virtual int32_t paint(QPainter *painter, const QzanPaintBound &bound);
    // Replaces the held document by a new empty root and returns it.
    virtual QzanSvg *newDocument();

    // The document held and painted, null until one is made or read.
    QzanSvg *document() const { return m_document.get(); }
    QString errorText() const { return m_errorText; }
    // The file last read successfully.
    QString fileName() const { return m_fileName; }
    QzanPainterPlayer &player() { return m_player; }

private:
    void replaceDocument(std::unique_ptr<QzanSvg> document);

    std::unique_ptr<QzanSvg> m_document;
    QString m_errorText;
    QzanPainterPlayer m_player;
    QString m_fileName;
    // The refusal of a paint of the document last warned of.
    QString m_paintRefusal;
};
