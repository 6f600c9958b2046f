#pragma once

#include "foundation/QzanEntityRefusingHandler.h"

#include <QString>

class QzanConfigFile;

// Content handler that reads a settings file: depth 1 is the root (any name), depth 2 a
// section, depth 3 a key whose whole text, empty included, becomes its value. A file that declares
// an entity is refused.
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

private:
    enum Depth { Root = 1, Section = 2, Key = 3 };

    QzanConfigFile *m_file;
    QString m_sectionName;
    QString m_keyName;
    QString m_keyText;
    bool m_inKey = false;
    int m_depth = 0;
    bool m_tooDeep = false;
};
