#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QObject>
#include <QString>

class QzanElementSpecTable;

// One document type that a release registers, as written in a version stamp: an empty "DocType"
// element whose five texts are attributes (an empty text is not written).
class QzanDocType : public QObject, public QzanElementTableOf<QzanDocType>
{
    Q_OBJECT
public:
    enum Element : int { TypeExtensions, TypeIconFile, TypeName, TypeOSTypes, TypeRole, ElementCount };

    static const char *const kXmlName; // "DocType"
    static const QzanElementSpecTable &specTable();

    explicit QzanDocType(QObject *parent = nullptr);

    // Every text empty.
    void resetToDefaults();
    // Copies the five texts into target, or into a new entry when null; returns it.
    QzanDocType *clone(QzanDocType *target = nullptr) const;
    bool isEqual(const QzanDocType &other) const;

    QString CFBundleTypeExtensions() const { return m_texts[TypeExtensions]; }
    QString CFBundleTypeIconFile() const { return m_texts[TypeIconFile]; }
    QString CFBundleTypeName() const { return m_texts[TypeName]; }
    QString CFBundleTypeOSTypes() const { return m_texts[TypeOSTypes]; }
    QString CFBundleTypeRole() const { return m_texts[TypeRole]; }
    void setCFBundleTypeExtensions(const QString &text) { m_texts[TypeExtensions] = text; }
    void setCFBundleTypeIconFile(const QString &text) { m_texts[TypeIconFile] = text; }
    void setCFBundleTypeName(const QString &text) { m_texts[TypeName] = text; }
    void setCFBundleTypeOSTypes(const QString &text) { m_texts[TypeOSTypes] = text; }
    void setCFBundleTypeRole(const QString &text) { m_texts[TypeRole] = text; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QString m_texts[ElementCount];
};
