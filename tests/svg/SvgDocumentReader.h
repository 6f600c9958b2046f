#pragma once

#include "foundation/QzanXmlStream.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Reads an SVG document from memory into a root, as an SVG file is read, keeping what the reader
// recorded.
struct SvgDocumentReader
{
    int32_t read(const QByteArray &xml, QzanSvg &root)
    {
        QByteArray bytes = xml;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QzanSvg_ParseManager manager(&root);
        const int32_t result = manager.parse(&buffer, 1 << 22, report);
        errors = manager.errors();
        return result;
    }

    QString report;
    QStringList errors;
};

// The element and its subtree as the in-memory writer writes them.
inline QByteArray writtenXml(const QzanSvgBase &element)
{
    QByteArray bytes;
    QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
    element.writeXmlB(stream);
    stream.flush();
    return bytes;
}

// The entry's text, or "<none>" when it has none to write.
inline QString attributeText(const QzanSvgBase &element, const char *name)
{
    QString text;
    return element.attributeTextByName(name, text) ? text : QStringLiteral("<none>");
}
