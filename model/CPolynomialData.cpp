/*
 * Stores the 25-row coefficient table as four parallel arrays, converts it to and from text, and
 * interpolates in it. Element indexes select the storage: ownMember resolves the three attributes
 * and column the four arrays, and the text and address overrides try column first and leave other
 * indexes to the base class. The evaluation methods pass a per-row formula to interpolate, which
 * looks at the first m_count rows and expects ascending X there. Nothing here sorts the rows.
 */
#include "model/CPolynomialData.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The values are positions in kElements, so both must keep the same order. XData to CData must
// also stay consecutive, because columnValues adds a column number to XData.
enum Element : int { UseXYOnly, UseSmoothCurveEvaluation, Count, XData, AData, BData, CData };

const QzanElementSpec kElements[] = {
    {"useXYOnly", QzanElementKind::Attribute, QzanValueType::None},
    {"useSmoothCurveEvaluation", QzanElementKind::Attribute, QzanValueType::None},
    {"count", QzanElementKind::Attribute, QzanValueType::Integer},
    {"X-data", QzanElementKind::Element, QzanValueType::Number},
    {"A-data", QzanElementKind::Element, QzanValueType::Number},
    {"B-data", QzanElementKind::Element, QzanValueType::Number},
    {"C-data", QzanElementKind::Element, QzanValueType::Number},
};

constexpr double kEqualTolerance = 0.000001;

bool rowInTable(int row)
{
    return row >= 0 && row < CPolynomialData::RowCount;
}

} // namespace

const char *const CPolynomialData::kXmlName = "PolyData";

const QzanElementSpecTable &CPolynomialData::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

CPolynomialData::CPolynomialData() = default;

CPolynomialData::~CPolynomialData() = default;

// A column index gets the empty member. The overrides below therefore have to ask column before
// they fall back to the base class.
QzanElementMember CPolynomialData::ownMember(int index) const
{
    auto *self = const_cast<CPolynomialData *>(this);
    switch (index) {
    case UseXYOnly:
        return &self->m_useXYOnly;
    case UseSmoothCurveEvaluation:
        return &self->m_useSmoothCurveEvaluation;
    case Count:
        return &self->m_count;
    default:
        return {};
    }
}

// The const_cast lets one lookup serve const readers and the writers, so a const caller must not
// write through the pointer.
double *CPolynomialData::column(int index) const
{
    auto *self = const_cast<CPolynomialData *>(this);
    switch (index) {
    case XData:
        return self->m_x;
    case AData:
        return self->m_a;
    case BData:
        return self->m_b;
    case CData:
        return self->m_c;
    default:
        return nullptr;
    }
}

bool CPolynomialData::elementTextAt(int index, QString &text) const
{
    const double *values = column(index);
    if (!values)
        return ElementTable::elementTextAt(index, text);
    QStringList parts;
    std::transform(values, values + RowCount, std::back_inserter(parts), formatNumberText);
    text = parts.join(QLatin1Char(','));
    return true;
}

// Fewer than 25 numbers leave the later rows as they were, and surplus ones are ignored. The text
// "1,2" changes rows 0 and 1 alone.
int32_t CPolynomialData::setElementTextAt(int index, const QString &text)
{
    double *values = column(index);
    if (!values)
        return ElementTable::setElementTextAt(index, text);
    QStringList parts;
    splitStringList(parts, text, QStringLiteral("[ ,]"));
    for (int row = 0; row < std::min<int>(RowCount, parts.size()); ++row) {
        // Clears the old number first, so that zero remains if the conversion stores nothing.
        values[row] = 0;
        QzanElementText::toDouble(parts[row], values[row]);
    }
    return QzanResult::Ok;
}

void *CPolynomialData::elementAddress(int index)
{
    if (double *values = column(index))
        return values;
    return ElementTable::elementAddress(index);
}

void CPolynomialData::reset()
{
    *this = CPolynomialData();
}

CPolynomialData *CPolynomialData::clone(CPolynomialData *target) const
{
    if (!target)
        return new CPolynomialData(*this);
    *target = *this;
    return target;
}

bool CPolynomialData::isEqual(const CPolynomialData &other) const
{
    if (!ownElementsEqual(other))
        return false;
    for (int index : {XData, AData, BData, CData}) {
        if (!std::equal(column(index), column(index) + RowCount, other.column(index),
                        [](double a, double b) { return std::fabs(a - b) <= kEqualTolerance; }))
            return false;
    }
    return true;
}

// Leaves m_count alone: a row at or beyond the count is stored but takes no part in interpolation
// until setCount covers it.
bool CPolynomialData::setRow(int row, double x, double a, double b, double c)
{
    if (!rowInTable(row))
        return false;
    m_x[row] = x;
    m_a[row] = a;
    m_b[row] = b;
    m_c[row] = c;
    return true;
}

bool CPolynomialData::row(int row, double &x, double &a, double &b, double &c) const
{
    if (!rowInTable(row))
        return false;
    x = m_x[row];
    a = m_a[row];
    b = m_b[row];
    c = m_c[row];
    return true;
}

double *CPolynomialData::columnValues(int columnIndex)
{
    return columnIndex >= 0 && columnIndex < 4 ? column(XData + columnIndex) : nullptr;
}

// The count can be set to any integer, so it is limited here before it bounds a loop: 40 gives 25
// and -3 gives 0.
int CPolynomialData::usedRows() const
{
    return std::clamp<int32_t>(m_count, 0, RowCount);
}

// With X 0.5, 1, 2 and values 10, 20, 40, x = 1.5 ends on k = 2 and gives 20 / 1 * 0.5 + 20 = 30.
// Beyond the ends, x = 3 gives 60 and x = 0.2 gives 4.
template <typename RowValue> double CPolynomialData::interpolate(double x, RowValue rowValue) const
{
    const int rows = usedRows();
    if (rows == 0)
        return 0;
    if (rows == 1)
        return rowValue(0);
    // Rows k - 1 and k hold x; past the last row the last segment is extended.
    int k = 1;
    if (x > m_x[0]) {
        while (k < rows - 1 && !(x <= m_x[k]))
            ++k;
    }
    // An infinite last X would make dx infinite and the slope zero, so the segment before it is
    // extended instead. The test k > 1 keeps row k - 1 inside the table.
    if (k > 1 && std::isinf(m_x[k]) && m_x[k] > 0)
        --k;
    const double x0 = m_x[k - 1];
    const double dx = m_x[k] - x0;
    const double v0 = rowValue(k - 1);
    const double v1 = rowValue(k);
    // Two rows with the same X have no slope. Their mean avoids a division by zero: values 20 and
    // 30 give 25.
    if (dx == 0)
        return (v1 + v0) * 0.5;
    return (v1 - v0) / dx * (x - x0) + v0;
}

double CPolynomialData::interpolateCoefficients(double x, double, double &a, double &b) const
{
    a = interpolate(x, [this](int row) { return m_a[row]; });
    b = interpolate(x, [this](int row) { return m_b[row]; });
    return interpolate(x, [this](int row) { return m_c[row]; });
}

// The angle is in radians, as std::sin expects. Each row's terms are formed before interpolating:
// A = 2, B = 3, C = 1 at alpha = 0.1 give about 0.23 and 0.1.
double CPolynomialData::evaluateAtAngle(double x, double alpha, double &firstTerm, double &secondTerm) const
{
    const double sine = std::sin(alpha);
    const double s = sine * sine;
    firstTerm = interpolate(x, [this, alpha, s](int row) { return m_a[row] * alpha + m_b[row] * s; });
    secondTerm = interpolate(x, [this, alpha](int row) { return m_c[row] * alpha; });
    return firstTerm + secondTerm;
}

CPolynomialData_ParseState::CPolynomialData_ParseState(const QString &elementName, CPolynomialData *table,
                                                       QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, table, QLatin1String(CPolynomialData::kXmlName),
                                      QStringLiteral("CPolynomialData"))
{
}
