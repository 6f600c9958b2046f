#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QzanElementTable;
class QzanLight;
class QzanLightSet;

// The light set file: UTF-8 XML with the root "LightSet".
class QzanLightSet_File : public QzanXmlFile
{
public:
    // The largest light set file that is read, above a set at the bound of lights and of kits
    // (QzanLightSet_ParseState), and the longest text of one of its elements.
    static constexpr qint64 MostBytes = 64 * 1024 * 1024;
    static constexpr int MostTextLength = 64 * 1024;

    QzanLightSet_File();

    int32_t readFile(const QString &path, QzanLightSet *set);
    // Appends the file's lights and studio lights to the set, with the file's ids and without
    // parent links (QzanLightSet::prepare makes both). 0; 1047 without a set; 1006 when the file
    // does not open and 1015 when it does not parse, both leaving the set as it was.
    int32_t read(QzanLightSet *set);
    int32_t writeFile(const QString &path, const QzanElementTable *object);
    // Writes the object as the whole document: 0, 1047 without an object, or the failing write's
    // code with the reason in errorText(); a failed write leaves the old file as it was.
    int32_t write(const QzanElementTable *object);

    QString errorText() const { return m_errorText; }
    // The reader's entries of the last read (unknown attributes among them, which do not fail it).
    QStringList readErrors() const { return m_readErrors; }

private:
    QString m_errorText;
    QStringList m_readErrors;
};

// One light as XML text in memory (the clipboard's form): a "Light" element without declaration.
class QzanLight_Stream : public QzanXmlStream
{
public:
    QzanLight_Stream(QByteArray *array, QIODevice::OpenMode mode);

    // 0, or the writer's code with "stream write failure." as errorText().
    int32_t write(const QzanLight *light);
    // Reads the text's light into the given light, appending its children: 0; 1047 without a
    // light; 1015 with the parse report when the text is no light.
    int32_t read(QzanLight *light);

    QString errorText() const { return m_errorText; }

private:
    QString m_errorText;
};
