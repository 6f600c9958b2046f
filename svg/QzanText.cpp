/*
 * Implements the "text" element, whose characters live in span children and not in the element
 * itself. Text comes in through the line splitter, the append methods or the parse state, and each
 * ends in spans below this element. White space is collapsed later in one walk over the finished
 * tree, with m_collapse holding the state between spans.
 */
#include "svg/QzanText.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTspan.h"

#include <QStringList>

#include <iterator>

namespace {

const QzanSvgAttributeInfo kTextAttributes[] = {QZAN_TEXT_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanText::staticClassInfo = {
    "text", "QzanText", &QzanSvgBase::staticClassInfo, kTextAttributes, int32_t(std::size(kTextAttributes))};

QzanText::QzanText()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Text);
}

QzanText::~QzanText() = default;

const QzanSvgClassInfo &QzanText::classInfo() const
{
    return staticClassInfo;
}

void QzanText::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_TEXT_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

void QzanText::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

int32_t QzanText::collapseWhitespaceIn(QzanSvgBase *node)
{
    // The cast gives null for other node types; these are passed over, but their children are
    // still visited, so spans inside a text path are reached too.
    if (auto *span = dynamic_cast<QzanTspan *>(node))
        m_collapse.collapseSpan(*span);
    for (const auto &child : node->getChildren())
        collapseWhitespaceIn(child.get());
    return int32_t(node->getChildren().size());
}

void QzanText::collapseWhitespace()
{
    // start and finish must enclose the whole walk, because one m_collapse serves all the spans.
    m_collapse.start();
    collapseWhitespaceIn(this);
    m_collapse.finish();
}

void QzanText::addPosition(double x, double y)
{
    m_x.push_back(std::make_unique<QzanCoordinate>(x));
    m_y.push_back(std::make_unique<QzanCoordinate>(y));
}

int32_t QzanText::setText(double x, double y, const QString &text)
{
    m_x.clear();
    m_y.clear();
    addPosition(x, y);
    // Without y on the spans, the lines step down from the element's own y: at y 20 and font size
    // 10, "a\nb" puts a at 30 and b at 40.
    return setTextAt(QzanCoordinate(x), QzanCoordinate(y), text, false);
}

int32_t QzanText::setTextAt(const QzanCoordinate &x, const QzanCoordinate &y, const QString &text, bool useY)
{
    QzanLength lineAdvance;
    lineAdvance.parse(QStringLiteral("1em"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QzanTspan *span = appendTspan();
        // Repeating x on each span starts its line at the same left position instead of behind the
        // previous line.
        span->getX().push_back(std::make_unique<QzanCoordinate>(x));
        if (useY)
            span->getY().push_back(std::make_unique<QzanCoordinate>(y));
        span->getDy().push_back(std::make_unique<QzanLength>(lineAdvance));
        span->setContent(line);
    }
    return int32_t(lines.size());
}

void QzanText::appendChild(std::unique_ptr<QzanSvgBase> child)
{
    // The child must not be null. This element owns it from here on.
    child->setParent(this);
    getChildren().push_back(std::move(child));
}

QzanTspan *QzanText::appendTspan()
{
    return QzanTspan::appendTo(*this);
}

void QzanText::appendText(const QString &text)
{
    QzanTspan::appendTextTo(*this, text);
}

QzanTextPath *QzanText::appendTextPath(const QString &href, const QString &text)
{
    auto textPath = std::make_unique<QzanTextPath>();
    // Taken before ownership moves into the child list; the pointer is valid as long as this
    // element keeps the child.
    QzanTextPath *appended = textPath.get();
    textPath->setXlinkHref(href);
    textPath->appendText(text);
    appendChild(std::move(textPath));
    return appended;
}

QzanSvgValueRef QzanText::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_TEXT_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanText::newElement() const
{
    return std::make_unique<QzanText>();
}

bool QzanText::writesInline() const
{
    // Line breaks written between the children would be read back as character data, so the
    // element stays on one line.
    return true;
}

bool QzanText_ParseState::setValue(const QString &name, const QString &text)
{
    // Character data comes under the element's own name; other names go to the base's handling.
    if (name != elementName())
        return QzanSvgBase_ParseState::setValue(name, text);
    static_cast<QzanText *>(element())->appendChild(std::make_unique<QzanTspan>(text));
    return true;
}
