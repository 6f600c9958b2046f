#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QStringList>

class QzanDocType;
class QzanVersionStamp;

// The reader of a version stamp file: the root element must be "VersionStamp".
class QzanVersionStamp_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit QzanVersionStamp_ParseManager(QzanVersionStamp *stamp);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;
    // The number fields whose text was no whole number of 32 bits, in the order read; each kept its value.
    const QStringList &unreadNumbers() const { return m_unreadNumbers; }

private:
    QzanVersionStamp *m_stamp;
    QStringList m_unreadNumbers;
};

// "DocType": the five texts as attributes or value elements; other children are skipped.
class QzanDocType_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    QzanDocType_ParseState(const QString &elementName, QzanDocType *docType, QzanXml_ParseManager_Base *manager);
};

// "winDocTypes" and "macDocTypes": every child must be a "DocType", appended to the list at once.
using QzanVersionStamp_winDocTypes_ParseState = QzanXml_ObjectList_ParseState<QzanDocType, QzanDocType_ParseState>;
using QzanVersionStamp_macDocTypes_ParseState = QzanXml_ObjectList_ParseState<QzanDocType, QzanDocType_ParseState>;

// "VersionStamp": fields as attributes or value elements, the two document-type lists as
// children; any other child is skipped with its sub-tree.
class QzanVersionStamp_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    // unreadNumbers: where the names of number fields whose text is no whole number go.
    QzanVersionStamp_ParseState(const QString &elementName, QzanVersionStamp *stamp,
                                QzanXml_ParseManager_Base *manager, QStringList *unreadNumbers);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    bool setValue(const QString &name, const QString &text) override;

private:
    QzanVersionStamp *m_stamp;
    QStringList *m_unreadNumbers;
};
