/*
 * Implements the root or nested viewport element on top of the attribute table of its base. One
 * row list generates the table, the members and the value references, so an index means the same
 * row in all of them. reset, clear and the constructor share resetView for the zoom and pan.
 */
#include "svg/QzanSvg.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kSvgAttributes[] = {QZAN_SVG_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanSvg::staticClassInfo = {
    "svg", "QzanSvg", &QzanSvgBase::staticClassInfo, kSvgAttributes, int32_t(std::size(kSvgAttributes))};

QzanSvg::QzanSvg() : QzanAPI(this)
{
    resetView();
    setElementKind(QzanSvgElementKind::Svg);
}

QzanSvg::~QzanSvg() = default;

const QzanSvgClassInfo &QzanSvg::classInfo() const
{
    return staticClassInfo;
}

void QzanSvg::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    // Clears the own rows first, because the defaults set below would otherwise be lost, the zoom
    // of 1 included.
    for (const QzanSvgValueRef &value : {QZAN_SVG_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
    m_x.setValue(0);
    m_y.setValue(0);
    m_width.setValue(0);
    m_height.setValue(0);
    m_version = QStringLiteral("1.1");
    resetView();
}

void QzanSvg::resetView()
{
    m_currentScale = QzanNumber(1);
    m_currentXTranslate = QzanNumber(0);
    m_currentYTranslate = QzanNumber(0);
}

void QzanSvg::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

void QzanSvg::clear(bool keepView)
{
    // reset puts the view back to its defaults, so the copies must be taken before it.
    const QzanNumber scale = m_currentScale;
    const QzanNumber xTranslate = m_currentXTranslate;
    const QzanNumber yTranslate = m_currentYTranslate;
    reset(true);
    if (!keepView)
        return;
    m_currentScale = scale;
    m_currentXTranslate = xTranslate;
    m_currentYTranslate = yTranslate;
}

QzanSvgValueRef QzanSvg::attributeValue(int32_t index)
{
    // The own rows follow the base's: BaseAttributeCount + 2 reaches "width".
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_SVG_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanSvg::newElement() const
{
    return std::make_unique<QzanSvg>();
}
