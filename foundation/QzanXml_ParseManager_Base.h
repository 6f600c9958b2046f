#pragma once

#include "foundation/QzanEntityRefusingHandler.h"

#include <QHash>
#include <QStack>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QzanXml_ParseState_Base;

// SAX content handler of every reader: keeps a stack of parse states, one per open complex
// element, and routes attributes and text to the state on top. A concrete manager knows only
// its document's root element (createRootState).
//
// Character data is gathered until the next tag, so a value split by the SAX reader (CDATA
// sections, character references) reaches setValue as one text. A document that declares an entity
// is refused with a 1015 naming it.
class QzanXml_ParseManager_Base : public QzanEntityRefusingHandler
{
public:
    // The XML reader descends one call per open element, so a deeper document is refused before it
    // can exhaust the stack; designs, motors, drawings and settings nest a few dozen levels at most.
    static constexpr int MaxElementDepth = 4000;
    // "Elements are nested deeper than 4000 levels."
    static QString tooDeepMessage();

    QzanXml_ParseManager_Base();
    ~QzanXml_ParseManager_Base() override;

    QzanXml_ParseManager_Base(const QzanXml_ParseManager_Base &) = delete;
    QzanXml_ParseManager_Base &operator=(const QzanXml_ParseManager_Base &) = delete;

    bool startElement(const QString &namespaceUri, const QString &localName, const QString &qualifiedName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceUri, const QString &localName, const QString &qualifiedName) override;
    bool characters(const QString &text) override;

    // The state of the document's root element, or null for a root this reader does not know.
    virtual std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName);
    // The top state's answer for a child element; null when no state is open.
    virtual std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &elementName);

    // Counts one more object of the kind that the file makes the reader allocate. Beyond the bound the
    // file is refused: false, with the error "The file holds more than %1 %2 elements." (1015); the
    // state asking then answers null and the reading stops without a further error.
    bool admitObject(const QString &kind, int bound);
    // "The file holds more than %1 %2 elements."
    static QString tooManyMessage(int bound, const QString &kind);
    // Refuses the file with the message (1015): false, and the state asking answers null so that
    // the reading stops without a further error.
    bool refuse(const QString &message);

    // Records a value whose text did not parse (code 1014).
    void addElementError(const QString &elementName, const QString &content, int32_t code);
    void addError(const QString &message, int32_t code);
    // "Failed to parse the XML content:\n" followed by the first errors (NamedList), each line of them
    // shortened, and a line break.
    void errorReport(QString &text) const;
    void popElementName();

    QString currentElementName() const { return m_currentElementName; }
    QStringList errors() const { return m_errors; }
    // True when this handler, not the document's syntax, ended the parse.
    bool stoppedParse() const { return m_stopped; }

    // Parses the device into this manager; 0, or 1015 with the report in errorText. A text of more than
    // maxTextLength characters between two element tags (QzanXmlInput) ends the parse as it passes the
    // bound, with the error "The file holds a text of more than %1 characters, the most that is read.".
    int32_t parse(QIODevice *device, int maxTextLength, QString &errorText);

protected:
    bool refuseEntity(const QString &name) override;

private:
    struct OpenState
    {
        std::unique_ptr<QzanXml_ParseState_Base> state;
        int elementDepth; // size of the element-name stack when the state's element opened
    };

    bool deliverText();
    bool stop();
    void pushState(std::unique_ptr<QzanXml_ParseState_Base> state);
    void logWarning(const QString &text) const;

    QStack<QString> m_elementNames;
    std::vector<OpenState> m_states;
    QString m_currentElementName;
    QStringList m_errors;
    QString m_pendingText;
    bool m_stopped = false;
    bool m_refused = false;
    QHash<QString, int> m_objectCounts;
};
