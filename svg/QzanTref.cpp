/*
 * Implements the element whose text is taken from another one: the constructor clears its own
 * attributes and marks its kind, and one attribute list macro feeds the info table, the reset and
 * the value lookup.
 */
#include "svg/QzanTref.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kTrefAttributes[] = {QZAN_TREF_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanTref::staticClassInfo = {
    "tref", "QzanTref", &QzanSvgBase::staticClassInfo, kTrefAttributes, int32_t(std::size(kTrefAttributes))};

QzanTref::QzanTref()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Tref);
}

QzanTref::~QzanTref() = default;

const QzanSvgClassInfo &QzanTref::classInfo() const
{
    return staticClassInfo;
}

// The content is in the attribute list too, so text the player has filled in is cleared along with
// the rest.
void QzanTref::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_TREF_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

void QzanTref::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

QzanSvgValueRef QzanTref::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_TREF_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanTref::newElement() const
{
    return std::make_unique<QzanTref>();
}

bool QzanTref::writesInline() const
{
    return true;
}
