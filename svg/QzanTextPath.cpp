/*
 * Builds the element whose text spans are laid along a path. One attribute list macro yields the
 * info table, the members and the references that reset clears and attributeValue looks up, so a
 * change to the list reaches them together. Children come from callers through the append methods,
 * or from the parser as text runs, and get their parent link on the way in.
 */
#include "svg/QzanTextPath.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"
#include "svg/QzanTspan.h"
#include "svg/QzanWhitespaceCollapse.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kTextPathAttributes[] = {QZAN_TEXT_PATH_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanTextPath::staticClassInfo = {
    "textPath", "QzanTextPath", &QzanSvgBase::staticClassInfo, kTextPathAttributes,
    int32_t(std::size(kTextPathAttributes))};

QzanTextPath::QzanTextPath()
{
    reset(false);
    setElementKind(QzanSvgElementKind::TextPath);
}

QzanTextPath::~QzanTextPath() = default;

const QzanSvgClassInfo &QzanTextPath::classInfo() const
{
    return staticClassInfo;
}

// Works through the attribute list only, so the layout cache, which is not in it, keeps its points
// and distances.
void QzanTextPath::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_TEXT_PATH_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

void QzanTextPath::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

// One collapse object takes the direct spans in child order and is finished after the last;
// children of other types are passed over.
void QzanTextPath::collapseWhitespace()
{
    QzanWhitespaceCollapse collapse;
    for (const auto &child : getChildren()) {
        if (auto *span = dynamic_cast<QzanTspan *>(child.get()))
            collapse.collapseSpan(*span);
    }
    collapse.finish();
}

// The child must not be null. Its parent is set first because the move empties the pointer.
void QzanTextPath::appendChild(std::unique_ptr<QzanSvgBase> child)
{
    child->setParent(this);
    getChildren().push_back(std::move(child));
}

QzanTspan *QzanTextPath::appendTspan()
{
    return QzanTspan::appendTo(*this);
}

void QzanTextPath::appendText(const QString &text)
{
    QzanTspan::appendTextTo(*this, text);
}

QzanSvgValueRef QzanTextPath::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_TEXT_PATH_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanTextPath::newElement() const
{
    return std::make_unique<QzanTextPath>();
}

bool QzanTextPath::writesInline() const
{
    return true;
}

// Text reported under the element's own name is its character data; other names go to the base.
// The cast requires that this state's element is a QzanTextPath.
bool QzanTextPath_ParseState::setValue(const QString &name, const QString &text)
{
    if (name != elementName())
        return QzanSvgBase_ParseState::setValue(name, text);
    static_cast<QzanTextPath *>(element())->appendChild(std::make_unique<QzanTspan>(text));
    return true;
}
