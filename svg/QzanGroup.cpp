/*
 * Implements the g element: a container with the shared presentation attributes that creates its
 * children through QzanAPI and can take a whole font in one call. The constructor passes the
 * object itself as the builder's owner.
 */
#include "svg/QzanGroup.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kGroupAttributes[] = {QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanGroup::staticClassInfo = {
    "g", "QzanGroup", &QzanSvgBase::staticClassInfo, kGroupAttributes, int32_t(std::size(kGroupAttributes))};

QzanGroup::QzanGroup() : QzanAPI(this)
{
    reset(false);
    setElementKind(QzanSvgElementKind::Group);
}

QzanGroup::~QzanGroup() = default;

const QzanSvgClassInfo &QzanGroup::classInfo() const
{
    return staticClassInfo;
}

void QzanGroup::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

void QzanGroup::setFont(const QzanFontSpec &font)
{
    // The template calls seven setters by name, which the container attribute list generates for
    // this class; renaming a font entry there breaks this call.
    QzanFontAttributes::apply(*this, font);
}

QzanSvgValueRef QzanGroup::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_CONTAINER_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanGroup::newElement() const
{
    return std::make_unique<QzanGroup>();
}
