/*
 * Gives access to a style's properties by name or index and writes them as one empty XML element.
 * Both ways end in attributeValue, which turns an index into a reference to the member, and
 * QzanSvgValue then does the reading, parsing, copying or comparing. Cloning, comparing and
 * resetting walk the same index range, so the id is treated as a property like the others.
 */
#include "svg/QzanStyle.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kStyleProperties[] = {QZAN_STYLE_PROPERTIES(QZAN_SVG_INFO)};
// The loops and the bounds check run on PropertyCount, so a row added to the list without raising
// the count must not compile.
static_assert(std::size(kStyleProperties) == QzanStyle::PropertyCount);

const QLatin1String kNoName("noname");

} // namespace

const QzanSvgClassInfo QzanStyle::staticClassInfo = {"-", "QzanStyle", nullptr, kStyleProperties, PropertyCount};

QzanStyle::QzanStyle()
{
    reset();
}

// The delegated constructor runs reset first, which sets the default id; the name then replaces
// it.
QzanStyle::QzanStyle(const QString &name) : QzanStyle()
{
    m_id = name;
}

QzanStyle::~QzanStyle() = default;

int32_t QzanStyle::attributeCount() const
{
    return PropertyCount;
}

int32_t QzanStyle::attributeIndex(const char *name) const
{
    return staticClassInfo.indexOf(name);
}

const char *QzanStyle::attributeName(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = staticClassInfo.entry(index);
    return entry ? entry->name : nullptr;
}

bool QzanStyle::attributeTextByName(const char *name, QString &text) const
{
    return attributeTextAt(attributeIndex(name), text);
}

bool QzanStyle::attributeTextAt(int32_t index, QString &text) const
{
    return QzanSvgValue::text(valueAt(index), text);
}

int32_t QzanStyle::setAttributeTextByName(const char *name, const QString &text)
{
    const int32_t index = attributeIndex(name);
    if (index < 0)
        return QzanResult::UnknownElement;
    return setAttributeTextAt(index, text);
}

int32_t QzanStyle::setAttributeTextAt(int32_t index, const QString &text)
{
    QzanSvgValue::setText(attributeValue(index), text);
    return QzanResult::Ok;
}

int32_t QzanStyle::attributeKind(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = staticClassInfo.entry(index);
    return entry ? entry->kind : 0;
}

int32_t QzanStyle::attributeType(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = staticClassInfo.entry(index);
    return entry ? entry->type : 0;
}

void *QzanStyle::attributeAddress(int32_t index)
{
    return QzanSvgValue::address(attributeValue(index));
}

// Serves both writers, which need the same three calls: writeStartTagOpen, writeAttribute and
// closeEmptyTag.
template <typename Writer> int32_t QzanStyle::writeStyle(Writer &writer) const
{
    if (!hasAttributes())
        return QzanResult::Ok;
    const QString name = QString::fromLatin1(staticClassInfo.elementName);
    int32_t result = writer.writeStartTagOpen(name, 1);
    QString text;
    // The loop ends at the first write that fails, and that result is returned without closing the
    // tag.
    for (int32_t i = 0; i < PropertyCount && result == QzanResult::Ok; ++i) {
        if (attributeKind(i) == QzanSvgAttributeKind::Attribute && attributeTextAt(i, text))
            result = writer.writeAttribute(QString::fromLatin1(attributeName(i)), text);
    }
    return result == QzanResult::Ok ? writer.closeEmptyTag(name, 1) : result;
}

int32_t QzanStyle::writeXml(QzanXmlFile &file) const
{
    return writeStyle(file);
}

int32_t QzanStyle::writeChildren(QzanXmlFile &) const
{
    return QzanResult::Ok;
}

int32_t QzanStyle::writeXmlB(QzanXmlStream &stream) const
{
    return writeStyle(stream);
}

int32_t QzanStyle::writeChildrenB(QzanXmlStream &) const
{
    return QzanResult::Ok;
}

bool QzanStyle::hasAttributes() const
{
    QString text;
    for (int32_t i = 0; i < PropertyCount; ++i) {
        if (attributeTextAt(i, text))
            return true;
    }
    return false;
}

bool QzanStyle::hasContent() const
{
    return false;
}

int32_t QzanStyle::rawTextAttributeIndex() const
{
    return -1;
}

// In the constructor this virtual call runs this class's version, even for a derived object.
void QzanStyle::reset()
{
    for (int32_t i = 0; i < PropertyCount; ++i)
        QzanSvgValue::clear(attributeValue(i));
    // Set after the loop, since the id is one of the rows cleared there.
    m_id = kNoName;
}

QzanStyle *QzanStyle::clone(QzanStyle *target) const
{
    if (!target)
        target = new QzanStyle;
    // The id is copied too, so a given target loses its own name.
    for (int32_t i = 0; i < PropertyCount; ++i)
        QzanSvgValue::assign(target->attributeValue(i), valueAt(i));
    return target;
}

// The id takes part: two styles with the same colours but different names are not equal.
bool QzanStyle::equals(const QzanStyle &other) const
{
    for (int32_t i = 0; i < PropertyCount; ++i) {
        if (!QzanSvgValue::equal(valueAt(i), other.valueAt(i)))
            return false;
    }
    return true;
}

QzanSvgValueRef QzanStyle::attributeValue(int32_t index)
{
    if (index < 0 || index >= PropertyCount)
        return QzanSvgValueRef();
    // The expanded rows work on this copy of the index and the matching one returns its member.
    int32_t row = index;
    QZAN_STYLE_PROPERTIES(QZAN_SVG_VALUE_AT_ROW)
    return QzanSvgValueRef();
}

QzanSvgValueRef QzanStyle::valueAt(int32_t index) const
{
    // The cast lets const methods share the lookup; writing through the result would change a
    // const style.
    return const_cast<QzanStyle *>(this)->attributeValue(index);
}
