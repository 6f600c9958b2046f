/*
 * Gives SVG elements a generic view of their attributes by index, and builds reading, writing,
 * copying and comparing on it. A name becomes an index through classInfo, and attributeValue turns
 * the index into a typed reference to the member; both are virtual and must agree on the row
 * order. The element owns its children and the class styles parsed from its style sheet, while the
 * parent is a plain pointer. Writing runs from writeElement through writeTags to the children, and
 * the first failure ends it.
 */
#include "svg/QzanSvgBase.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanStyle.h"
#include "svg/QzanStyleSheet.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kBaseAttributes[] = {QZAN_SVG_BASE_ATTRIBUTES(QZAN_SVG_INFO)};
// Derived classes subtract BaseAttributeCount to find their own rows, so a row added to the base
// list without raising the constant would shift them all.
static_assert(std::size(kBaseAttributes) == QzanSvgBase::BaseAttributeCount);

// Marks an element that was given no id. isWrittenAttribute compares with this text, so an id
// explicitly set to "noname" is not written either.
const QString kUnnamedId = QStringLiteral("noname");

// The two overloads let writeChildList serve both writers, each with its own write method of the
// child.
int32_t writeChild(const QzanSvgBase &child, QzanXmlFile &file)
{
    return child.writeXml(file);
}

int32_t writeChild(const QzanSvgBase &child, QzanXmlStream &stream)
{
    return child.writeXmlB(stream);
}

template <typename Writer> int32_t writeChildList(const QzanSvgChildList &children, Writer &writer)
{
    for (const auto &child : children) {
        // Any nonzero code counts as a failure and leaves the remaining children unwritten.
        if (const int32_t result = writeChild(*child, writer))
            return result;
    }
    return QzanResult::Ok;
}

} // namespace

const QzanSvgClassInfo QzanSvgBase::staticClassInfo = {"-", "QzanSvgBase", nullptr, kBaseAttributes,
                                                       BaseAttributeCount};

// Every value starts as resetBase leaves it: only the id differs from its type's default.
QzanSvgBase::QzanSvgBase()
{
    m_id = kUnnamedId;
}

QzanSvgBase::~QzanSvgBase()
{
    // Runs while the other members, m_styles among them, still exist.
    clearChildren();
}

const QzanSvgClassInfo &QzanSvgBase::classInfo() const
{
    return staticClassInfo;
}

// Repairs the parent pointers of the whole subtree: this element gets the given parent, each child
// its direct owner. The result counts the direct children only, not all descendants.
int32_t QzanSvgBase::setParentRecursive(QzanSvgBase *parent)
{
    setParent(parent);
    for (const auto &child : m_children)
        child->setParentRecursive(this);
    return int32_t(m_children.size());
}

int32_t QzanSvgBase::attributeCount() const
{
    return classInfo().count();
}

int32_t QzanSvgBase::attributeIndex(const char *name) const
{
    return classInfo().indexOf(name);
}

const char *QzanSvgBase::attributeName(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = classInfo().entry(index);
    return entry ? entry->name : nullptr;
}

bool QzanSvgBase::attributeTextByName(const char *name, QString &text) const
{
    return attributeTextAt(attributeIndex(name), text);
}

bool QzanSvgBase::attributeTextAt(int32_t index, QString &text) const
{
    if (attributeKind(index) == QzanSvgAttributeKind::ChildList)
        return false;
    return QzanSvgValue::text(valueAt(index), text);
}

int32_t QzanSvgBase::setAttributeTextByName(const char *name, const QString &text)
{
    const int32_t index = attributeIndex(name);
    if (index < 0)
        return QzanResult::UnknownElement;
    return setAttributeTextAt(index, text);
}

int32_t QzanSvgBase::setAttributeTextAt(int32_t index, const QString &text)
{
    if (attributeKind(index) == QzanSvgAttributeKind::ChildList)
        return QzanResult::Ok;
    // Style text is not simply stored: it may have to be spread over other attributes or parsed as
    // a sheet. Its result is Ok even when a property is unknown.
    if (index == StyleIndex) {
        applyStyleText(text);
        return QzanResult::Ok;
    }
    return QzanSvgValue::setText(attributeValue(index), text);
}

int32_t QzanSvgBase::attributeKind(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = classInfo().entry(index);
    return entry ? entry->kind : 0;
}

int32_t QzanSvgBase::attributeType(int32_t index) const
{
    const QzanSvgAttributeInfo *entry = classInfo().entry(index);
    return entry ? entry->type : 0;
}

void *QzanSvgBase::attributeAddress(int32_t index)
{
    return QzanSvgValue::address(attributeValue(index));
}

// The outermost inline element switches the writer to inline mode and ends with a line break.
// Elements nested in it find the mode already on and write only their tags, so they neither switch
// it off early nor add breaks.
template <typename Writer> int32_t QzanSvgBase::writeElement(Writer &writer) const
{
    if (!writesInline() || writer.isInline())
        return writeTags(writer);
    writer.setInline(true);
    int32_t result = writeTags(writer);
    // Switched back before the result is looked at, so that a failed write does not leave the
    // writer inline.
    writer.setInline(false);
    if (result == QzanResult::Ok && writer.writeRaw(QStringLiteral("\n")) < 0)
        result = QzanResult::FileIO;
    return result;
}

// Picks one of four forms: attributes and content give a full element, attributes alone an empty
// tag, content alone a plain start and end tag, and neither gives no output at all. After a
// failure each later step is skipped and the first code is returned.
template <typename Writer> int32_t QzanSvgBase::writeTags(Writer &writer) const
{
    const QString name = QString::fromLatin1(classInfo().elementName);
    const bool content = hasContent();
    int32_t result = QzanResult::Ok;
    QString text;
    if (hasAttributes()) {
        result = writer.writeStartTagOpen(name, 1);
        for (int32_t i = 0; i < attributeCount() && result == QzanResult::Ok; ++i) {
            if (isWrittenAttribute(i, text))
                result = writer.writeAttribute(QString::fromLatin1(attributeName(i)), text);
        }
        if (result == QzanResult::Ok && !content)
            return writer.closeEmptyTag(name, 1);
        if (result == QzanResult::Ok)
            result = writer.closeStartTag(name, 1);
    } else if (!content) {
        return QzanResult::Ok;
    } else {
        result = writer.writeStartTag(name, 1);
    }

    // A second pass over the same table, since text elements and character data can only follow
    // the closed start tag. The children come after them.
    for (int32_t i = 0; i < attributeCount() && result == QzanResult::Ok; ++i) {
        const int32_t kind = attributeKind(i);
        if (kind == QzanSvgAttributeKind::ChildText && attributeTextAt(i, text))
            result = writer.writeTextElement(QString::fromLatin1(attributeName(i)), text);
        else if (kind == QzanSvgAttributeKind::CharacterData && attributeTextAt(i, text))
            result = writer.writeText(text);
    }
    if (result == QzanResult::Ok)
        result = writeChildList(m_children, writer);
    if (result == QzanResult::Ok)
        result = writer.writeEndTag(name, 1);
    return result;
}

int32_t QzanSvgBase::writeXml(QzanXmlFile &file) const
{
    return writeElement(file);
}

int32_t QzanSvgBase::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(m_children, file);
}

int32_t QzanSvgBase::writeXmlB(QzanXmlStream &stream) const
{
    return writeElement(stream);
}

int32_t QzanSvgBase::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(m_children, stream);
}

// The text is meant for use only when the result is true; writeTags passes the same string for row
// after row.
bool QzanSvgBase::isWrittenAttribute(int32_t index, QString &text) const
{
    if (attributeKind(index) != QzanSvgAttributeKind::Attribute)
        return false;
    if (index == IdIndex && m_id == kUnnamedId)
        return false;
    return attributeTextAt(index, text);
}

bool QzanSvgBase::writesInline() const
{
    return false;
}

bool QzanSvgBase::hasAttributes() const
{
    QString text;
    for (int32_t i = 0; i < attributeCount(); ++i) {
        if (attributeKind(i) == QzanSvgAttributeKind::Attribute && attributeTextAt(i, text))
            return true;
    }
    return false;
}

// Decided by the kinds in the class's table, not by present values: a class with a child list row
// gets a start and an end tag even when it has no children.
bool QzanSvgBase::hasContent() const
{
    for (int32_t i = 0; i < attributeCount(); ++i) {
        const int32_t kind = attributeKind(i);
        if (kind == QzanSvgAttributeKind::ChildText || kind == QzanSvgAttributeKind::CharacterData
            || kind == QzanSvgAttributeKind::ChildList)
            return true;
    }
    return false;
}

int32_t QzanSvgBase::rawTextAttributeIndex() const
{
    for (int32_t i = 0; i < attributeCount(); ++i) {
        if (attributeKind(i) == QzanSvgAttributeKind::CharacterData)
            return i;
    }
    return -1;
}

// The flag has no effect here, as there is no further base to include; derived classes call this
// for the base rows.
void QzanSvgBase::reset(bool)
{
    resetBase();
}

void QzanSvgBase::resetBase()
{
    // Every value from one table rather than a look-up per row.
    const QzanSvgValueRef values[] = {QZAN_SVG_BASE_ATTRIBUTES(QZAN_SVG_VALUE)};
    for (const QzanSvgValueRef &value : values)
        QzanSvgValue::clear(value);
    // The loop has cleared the id row too, so the placeholder must be restored after it.
    m_id = kUnnamedId;
}

// Copies attributes, children and class styles. Without a target a new element is made, which the
// caller then owns; a given target must be of exactly the same class, or the result is null and
// nothing is changed. The copy points to the source's parent but is not added to that parent's
// children.
QzanSvgBase *QzanSvgBase::clone(QzanSvgBase *target) const
{
    if (target == this)
        return target;
    std::unique_ptr<QzanSvgBase> created;
    if (!target) {
        created = newElement();
        target = created.get();
    } else if (&target->classInfo() != &classInfo()) {
        return nullptr;
    }

    for (int32_t i = 0; i < attributeCount(); ++i)
        QzanSvgValue::assign(target->attributeValue(i), valueAt(i));
    target->m_parent = m_parent;
    target->clearChildren();
    for (const auto &child : m_children) {
        std::unique_ptr<QzanSvgBase> copy(child->clone());
        // The child's own clone has copied the source as its parent, so the pointer must be moved
        // to the new owner.
        copy->setParent(target);
        target->m_children.push_back(std::move(copy));
    }
    target->m_styles.clear();
    for (const auto &[name, style] : m_styles)
        target->m_styles[name].reset(style->clone());

    // Ownership is given up only after all copying, so an exception on the way frees the partial
    // copy. With a given target this does nothing.
    created.release();
    return target;
}

bool QzanSvgBase::equals(const QzanSvgBase &other) const
{
    // The parent is compared for the top pair only. Children go through equalsContent, as those of
    // two separate trees have different parents.
    return m_parent == other.m_parent && equalsContent(other);
}

// A class name counts without a look-up of its rule, so true means that paint may be set, not that
// a colour is present.
bool QzanSvgBase::setsPaintStyle() const
{
    return !m_class.isEmpty() || m_color.hasValue() || m_fill.hasValue() || m_fillOpacity.hasValue()
           || m_stroke.hasValue() || !m_strokeDasharray.empty() || m_strokeLinecap.hasValue()
           || m_strokeLinejoin.hasValue() || m_strokeOpacity.hasValue() || m_strokeWidth.hasValue()
           || m_opacity.hasValue();
}

bool QzanSvgBase::equalsContent(const QzanSvgBase &other) const
{
    // The same class info ensures that an index names the same row in both elements. Children are
    // then compared in order; m_styles takes no part.
    if (&classInfo() != &other.classInfo() || m_children.size() != other.m_children.size())
        return false;
    for (int32_t i = 0; i < attributeCount(); ++i) {
        if (!QzanSvgValue::equal(valueAt(i), other.valueAt(i)))
            return false;
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->equalsContent(*other.m_children[i]))
            return false;
    }
    return true;
}

void QzanSvgBase::clearChildren()
{
    // The list is emptied before any child is destroyed, so code reached from a child's destructor
    // finds no half-destroyed entries in m_children.
    QzanSvgChildList children;
    children.swap(m_children);
    for (auto &child : children)
        child.reset();
}

// Adds to the styles already held instead of replacing them. Rules for one class share a style and
// are applied in text order: after ".a{fill:red}.a{stroke:blue}" the style "a" has received both
// declarations. A selector list gives each name its own style.
int32_t QzanSvgBase::parseStyleSheet(const QString &text)
{
    for (const QzanStyleSheet::Rule &rule : QzanStyleSheet::parseRules(text)) {
        for (const QString &className : rule.classNames) {
            std::unique_ptr<QzanStyle> &style = m_styles[className];
            if (!style)
                style = std::make_unique<QzanStyle>(className);
            for (const QzanStyleSheet::Declaration &declaration : rule.declarations)
                style->setAttributeTextByName(declaration.property.toLatin1().constData(), declaration.value);
        }
    }
    return QzanResult::Ok;
}

// Looks up the element's class among the styles held here, usually by another element. The whole
// class text is the key and is not split at spaces. The style stays owned by m_styles.
QzanStyle *QzanSvgBase::findClassStyle(const QzanSvgBase *element) const
{
    if (!element || element->m_class.isEmpty())
        return nullptr;
    const auto found = m_styles.find(element->m_class);
    return found == m_styles.end() ? nullptr : found->second.get();
}

QzanSvgValueRef QzanSvgBase::attributeValue(int32_t index)
{
    if (index < 0 || index >= BaseAttributeCount)
        return QzanSvgValueRef();
    int32_t row = index;
    // Each row tests and then lowers the counter: index 2 fails at 2 and 1 and returns the third
    // row at 0.
    QZAN_SVG_BASE_ATTRIBUTES(QZAN_SVG_VALUE_AT_ROW)
    return QzanSvgValueRef();
}

QzanSvgValueRef QzanSvgBase::valueAt(int32_t index) const
{
    // Lets const methods share the one virtual look-up; the reference is writable, so callers must
    // only read through it.
    return const_cast<QzanSvgBase *>(this)->attributeValue(index);
}

std::unique_ptr<QzanSvgBase> QzanSvgBase::newElement() const
{
    return std::make_unique<QzanSvgBase>();
}

void QzanSvgBase::applyStyleText(const QString &text)
{
    // A brace tells a style sheet from inline declarations. Only a sheet is kept in m_style;
    // "fill:red; stroke:blue" instead sets the two attributes, and a property the class lacks is
    // passed over while the next ones still apply.
    if (text.contains(QLatin1Char('{'))) {
        m_style = text;
        parseStyleSheet(text);
        return;
    }
    for (const QzanStyleSheet::Declaration &declaration : QzanStyleSheet::parseDeclarations(text))
        setAttributeTextByName(declaration.property.toLatin1().constData(), declaration.value);
}
