/*
 * Refuses a document at its first entity declaration: the three declaration callbacks pass the
 * name to refuseEntity, whose false return makes the reader end the parse.
 */
#include "foundation/QzanEntityRefusingHandler.h"

#include <QCoreApplication>
#include <QXmlSimpleReader>

QString QzanEntityRefusingHandler::entityMessage(const QString &name)
{
    return QCoreApplication::translate("QObject", "The file declares the entity \"%1\"; a file with entities is not read.")
        .arg(name);
}

bool QzanEntityRefusingHandler::internalEntityDecl(const QString &name, const QString &)
{
    return refuseEntity(name);
}

bool QzanEntityRefusingHandler::externalEntityDecl(const QString &name, const QString &, const QString &)
{
    return refuseEntity(name);
}

bool QzanEntityRefusingHandler::unparsedEntityDecl(const QString &name, const QString &, const QString &,
                                                   const QString &)
{
    return refuseEntity(name);
}

void QzanEntityRefusingHandler::attachTo(QXmlSimpleReader &reader)
{
    reader.setContentHandler(this);
    // Internal and external entities are announced to the declaration handler, unparsed ones to
    // the DTD handler, so both registrations are needed to catch every kind.
    reader.setDeclHandler(this);
    reader.setDTDHandler(this);
}

bool QzanEntityRefusingHandler::refuseEntity(const QString &name)
{
    m_refusedEntity = name;
    return false;
}
