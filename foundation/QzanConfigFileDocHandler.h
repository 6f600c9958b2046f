#pragma once

#include "foundation/QzanEntityRefusingHandler.h"

#include <QString>
#include <QStringList>

class QzanConfigFile;

// Content handler that reads a settings file: depth 1 is the root (any name), depth 2 a
// section, depth 3 a key whose whole text, empty included, becomes its value. Names are taken whole,
// as the reader gives them with namespace processing off. A section or key whose name the settings
// cannot hold is left out with what it holds (namesLeftOut), so that what is read is written back the
// same. A file that declares an entity is refused.
class QzanConfigFileDocHandler : public QzanEntityRefusingHandler
{
public:
    explicit QzanConfigFileDocHandler(QzanConfigFile *file);
    ~QzanConfigFileDocHandler() override;

    bool startElement(const QString &namespaceUri, const QString &localName, const QString &qualifiedName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceUri, const QString &localName, const QString &qualifiedName) override;
    bool characters(const QString &text) override;

    // True when the file nests elements deeper than the readers accept; the parse stopped there.
    bool tooDeep() const { return m_tooDeep; }
    // The names of the sections and keys left out, in the order read.
    QStringList namesLeftOut() const { return m_namesLeftOut; }

private:
    enum Depth { Root = 1, Section = 2, Key = 3 };

    QzanConfigFile *m_file;
    QString m_sectionName;
    QString m_keyName;
    QString m_keyText;
    bool m_inKey = false;
    int m_depth = 0;
    // The depth of the element being left out; 0 when none is.
    int m_leftOutDepth = 0;
    QStringList m_namesLeftOut;
    bool m_tooDeep = false;
};
