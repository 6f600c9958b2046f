/*
 * Implements the "symbol" element from the attribute list in its header. The same list fills the
 * dictionary table, the references that reset clears and the lookup by index, so the three agree
 * in order.
 */
#include "svg/QzanSymbol.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kSymbolAttributes[] = {QZAN_SYMBOL_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanSymbol::staticClassInfo = {
    "symbol", "QzanSymbol", &QzanSvgBase::staticClassInfo, kSymbolAttributes, int32_t(std::size(kSymbolAttributes))};

QzanSymbol::QzanSymbol() : QzanAPI(this)
{
    reset(false);
    setElementKind(QzanSvgElementKind::Symbol);
}

QzanSymbol::~QzanSymbol() = default;

const QzanSvgClassInfo &QzanSymbol::classInfo() const
{
    return staticClassInfo;
}

void QzanSymbol::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // Covers the element's own attributes only; those of the base change just when includeBase is
    // set.
    for (const QzanSvgValueRef &value : {QZAN_SYMBOL_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

void QzanSymbol::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

QzanSvgValueRef QzanSymbol::attributeValue(int32_t index)
{
    // Indexes count the base's attributes first, then the own ones in list order.
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_SYMBOL_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanSymbol::newElement() const
{
    return std::make_unique<QzanSymbol>();
}
