/*
 * Implements the defs element, which is both a QzanSvgBase and the builder of its own children.
 * Its attributes are the shared container list, the same one that QzanGroup expands.
 */
#include "svg/QzanDefs.h"

#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kDefsAttributes[] = {QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanDefs::staticClassInfo = {
    "defs", "QzanDefs", &QzanSvgBase::staticClassInfo, kDefsAttributes, int32_t(std::size(kDefsAttributes))};

// QzanSvgBase is the first base and so is complete when this is handed to QzanAPI, which stores it
// as the owner.
QzanDefs::QzanDefs() : QzanAPI(this)
{
    reset(false);
    setElementKind(QzanSvgElementKind::Defs);
}

QzanDefs::~QzanDefs() = default;

const QzanSvgClassInfo &QzanDefs::classInfo() const
{
    return staticClassInfo;
}

void QzanDefs::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_CONTAINER_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

QzanSvgValueRef QzanDefs::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_CONTAINER_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanDefs::newElement() const
{
    return std::make_unique<QzanDefs>();
}
