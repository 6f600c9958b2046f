/*
 * Builds the path element on the shared SVG base, generating its class info, accessors, members
 * and index lookup from one macro list of attributes. The drawing operations go through
 * appendCommand, which lets the path data reuse or open a run and then adds the numbers to it. An
 * invalid command comes back as a result code.
 */
#include "svg/QzanPath.h"

#include "foundation/QzanErrors.h"
#include "svg/QzanPathCommandTable.h"

#include <iterator>

namespace {

const QzanSvgAttributeInfo kPathAttributes[] = {QZAN_PATH_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanPath::staticClassInfo = {
    "path", "QzanPath", &QzanSvgBase::staticClassInfo, kPathAttributes, int32_t(std::size(kPathAttributes))};

QzanPath::QzanPath()
{
    setElementKind(QzanSvgElementKind::Path);
}

QzanPath::~QzanPath() = default;

const QzanSvgClassInfo &QzanPath::classInfo() const
{
    return staticClassInfo;
}

void QzanPath::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    m_pathLength = QzanRangedNumber();
    m_d.clearItems();
    m_markerStart.clear();
    m_markerMid.clear();
    m_markerEnd.clear();
}

int32_t QzanPath::moveTo(double x, double y, bool absolute)
{
    return appendCommand(QzanPathCommandTable::MoveTo, absolute, {x, y});
}

int32_t QzanPath::lineTo(double x, double y, bool absolute)
{
    return appendCommand(QzanPathCommandTable::LineTo, absolute, {x, y});
}

int32_t QzanPath::closePath()
{
    return appendCommand(QzanPathCommandTable::ClosePath, true, {});
}

int32_t QzanPath::arcTo(double rx, double ry, bool largeArc, bool sweep, double x, double y, bool absolute)
{
    // The numbers follow the table's FFFBBff order: radii, rotation, two flags, end point. Flags
    // travel as 1.0 or 0.0 because a run holds numbers.
    return appendCommand(QzanPathCommandTable::ArcTo, absolute,
                         {rx, ry, 0, largeArc ? 1.0 : 0.0, sweep ? 1.0 : 0.0, x, y});
}

int32_t QzanPath::appendCommand(int32_t command, bool absolute, std::initializer_list<double> numbers)
{
    int32_t result = QzanResult::Ok;
    // lineTo(1, 2, true) then lineTo(3, 4, true) leave one run of four numbers; a closePath right
    // after another finds the existing run and adds nothing.
    QzanPathListItem *item = m_d.appendCommand(command, absolute, result);
    if (!item)
        return result;
    for (const double number : numbers)
        item->appendParameter(number);
    return result;
}

QzanSvgValueRef QzanPath::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_PATH_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanPath::newElement() const
{
    return std::make_unique<QzanPath>();
}
