/*
 * Describes a document type record of five texts. The table gives each element's name and kind,
 * and ownMember gives its storage by index, so copying and comparing need no code per field.
 */
#include "app/QzanDocType.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

// Rows hold no link to their storage; keep their order and number in step with m_texts.
const QzanElementSpec kElements[] = {
    {"CFBundleTypeExtensions", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleTypeIconFile", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleTypeName", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleTypeOSTypes", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleTypeRole", QzanElementKind::Attribute, QzanValueType::Text},
};

} // namespace

const char *const QzanDocType::kXmlName = "DocType";

const QzanElementSpecTable &QzanDocType::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

QzanDocType::QzanDocType(QObject *parent) : QObject(parent)
{
}

QzanElementMember QzanDocType::ownMember(int index) const
{
    if (index < 0 || index >= ElementCount)
        return {};
    // The const is cast away because the returned member is a pointer to a writable text.
    return const_cast<QString *>(&m_texts[index]);
}

void QzanDocType::resetToDefaults()
{
    for (QString &text : m_texts)
        text.clear();
}

QzanDocType *QzanDocType::clone(QzanDocType *target) const
{
    // A new object has no parent, so the caller owns it.
    if (!target)
        target = new QzanDocType;
    copyOwnElements(*target);
    return target;
}

bool QzanDocType::isEqual(const QzanDocType &other) const
{
    return ownElementsEqual(other);
}
