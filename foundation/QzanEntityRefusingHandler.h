#pragma once

#include <QString>
#include <QXmlDefaultHandler>

class QXmlSimpleReader;

// The base of the SAX handlers: a document that declares an entity (general, parameter or unparsed,
// in its document type) is refused at the declaration, before anything uses it, since one entity
// used many times grows into more text than the memory holds. None of the programs' formats
// declares one; a document type that only names an outside definition still reads (it is never
// fetched).
class QzanEntityRefusingHandler : public QXmlDefaultHandler
{
public:
    // "The file declares the entity \"%1\"; a file with entities is not read."
    static QString entityMessage(const QString &name);

    bool internalEntityDecl(const QString &name, const QString &value) override;
    bool externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId) override;
    bool unparsedEntityDecl(const QString &name, const QString &publicId, const QString &systemId,
                            const QString &notationName) override;

    // This handler as the reader's content, declaration and DTD handler.
    void attachTo(QXmlSimpleReader &reader);
    // The entity whose declaration ended the parse; empty when none did.
    QString refusedEntity() const { return m_refusedEntity; }

protected:
    // Keeps the name and stops the parse (false).
    virtual bool refuseEntity(const QString &name);

private:
    QString m_refusedEntity;
};
