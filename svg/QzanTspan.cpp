/*
 * Builds text spans and places them in a parent's child list. The m_textRun mark decides how added
 * text joins: appendTextTo extends a last child that carries it and otherwise starts a new run.
 * The attribute list macro drives the reset and the value lookup, while the mark lies outside it
 * and survives a reset.
 */
#include "svg/QzanTspan.h"

#include "svg/QzanFontAttributes.h"
#include "svg/QzanSvgValue.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kTspanAttributes[] = {QZAN_TSPAN_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanTspan::staticClassInfo = {
    "tspan", "QzanTspan", &QzanSvgBase::staticClassInfo, kTspanAttributes, int32_t(std::size(kTspanAttributes))};

QzanTspan::QzanTspan()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Tspan);
}

// The delegated constructor runs its reset first, so the content stored afterwards is not wiped.
QzanTspan::QzanTspan(const QString &text) : QzanTspan()
{
    m_textRun = true;
    m_content = text;
}

QzanTspan::~QzanTspan() = default;

const QzanSvgClassInfo &QzanTspan::classInfo() const
{
    return staticClassInfo;
}

void QzanTspan::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_TSPAN_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

QzanTspan *QzanTspan::appendTo(QzanSvgBase &parent)
{
    auto span = std::make_unique<QzanTspan>();
    // Taken before the move empties span. The parent's list owns the span, so the pointer is valid
    // only while the span exists there.
    QzanTspan *appended = span.get();
    span->setParent(&parent);
    parent.getChildren().push_back(std::move(span));
    return appended;
}

void QzanTspan::appendTextTo(QzanSvgBase &parent, const QString &text)
{
    QzanSvgChildList &children = parent.getChildren();
    // After a run "Hello ", adding "world" leaves one run "Hello world"; in an empty list or after
    // any other child a new run starts.
    auto *last = children.empty() ? nullptr : dynamic_cast<QzanTspan *>(children.back().get());
    if (last && last->isTextRun()) {
        last->m_content += text;
        return;
    }
    auto span = std::make_unique<QzanTspan>(text);
    span->setParent(&parent);
    children.push_back(std::move(span));
}

void QzanTspan::setFont(const QzanFontSpec &font)
{
    QzanFontAttributes::apply(*this, font);
}

QzanSvgValueRef QzanTspan::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_TSPAN_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanTspan::newElement() const
{
    return std::make_unique<QzanTspan>();
}

bool QzanTspan::writesInline() const
{
    return true;
}

bool QzanTspan_ParseState::setValue(const QString &name, const QString &text)
{
    QzanSvgBase *span = element();
    // In "<tspan>a<tspan>b</tspan>c</tspan>" the "a" arrives before any child and goes to the
    // base, while the "c" becomes a run after the inner span, which keeps the reading order.
    if (name != elementName() || span->getChildren().empty())
        return QzanSvgBase_ParseState::setValue(name, text);
    span->getChildren().push_back(std::make_unique<QzanTspan>(text));
    return true;
}
