/*
 * Turns single transform items into SVG text, into a QTransform and into copies. The base stores
 * the kind and six doubles, with unused slots at 0; the subclasses choose how many of them
 * formatCall writes and where they go in the matrix. QTransform maps row vectors, so its six
 * arguments run m11, m12, m21, m22, dx, dy, and in a product the left factor acts first.
 */
#include "svg/QzanTransformListItem.h"

#include "foundation/QzanBaseAttribute.h"
#include "foundation/QzanNumberText.h"

#include <QStringList>
#include <QtMath>

#include <cmath>
#include <iterator>

namespace {

// Names of the kinds in the text form, indexed by kind.
const char *const kKindNames[] = {"UNKNOWN", "matrix", "translate", "scale", "rotate", "skewX", "skewY"};

double tanOfDegrees(double angle)
{
    return std::tan(qDegreesToRadians(angle));
}

} // namespace

QzanTransformListItem::QzanTransformListItem(int32_t kind, std::array<double, ValueCount> values)
    : m_kind(kind), m_values(values)
{
}

QzanTransformListItem::~QzanTransformListItem() = default;

const char *QzanTransformListItem::kindName(int32_t kind)
{
    if (kind < 0 || kind >= int32_t(std::size(kKindNames)))
        return nullptr;
    return kKindNames[kind];
}

// The search starts at Matrix, so the text "UNKNOWN" matches no entry. The comparison is
// case-sensitive: "skewx" gives Unknown.
int32_t QzanTransformListItem::kindOfName(const QString &name)
{
    for (int32_t kind = Matrix; kind < int32_t(std::size(kKindNames)); ++kind) {
        if (name == QLatin1String(kKindNames[kind]))
            return kind;
    }
    return Unknown;
}

// The count may be at most ValueCount, since at() throws beyond it. The kind must be in the name
// table, which holds for the subclasses here.
QString QzanTransformListItem::formatCall(int count) const
{
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers.append(formatNumberText(m_values.at(i)));
    return QStringLiteral("%1(%2)").arg(QLatin1String(kindName(m_kind)), numbers.join(QLatin1Char(',')));
}

// The centre flag of a rotation is not part of the comparison: rotate(45) equals rotate(45,0,0),
// though their texts differ.
bool QzanTransformListItem::equals(const QzanTransformListItem &other) const
{
    if (m_kind != other.m_kind)
        return false;
    for (int i = 0; i < ValueCount; ++i) {
        if (compareDoubles(m_values.at(i), other.m_values.at(i)) != 0)
            return false;
    }
    return true;
}

QzanTransformMatrix::QzanTransformMatrix(double a, double b, double c, double d, double e, double f)
    : QzanTransformListItem(Matrix, {a, b, c, d, e, f})
{
}

QString QzanTransformMatrix::format() const
{
    return formatCall(6);
}

QTransform QzanTransformMatrix::toTransform() const
{
    // The order a to f is already QTransform's argument order, so the values pass straight
    // through.
    return QTransform(value(0), value(1), value(2), value(3), value(4), value(5));
}

std::unique_ptr<QzanTransformListItem> QzanTransformMatrix::copy() const
{
    return std::make_unique<QzanTransformMatrix>(*this);
}

QzanTransformTranslate::QzanTransformTranslate(double tx, double ty)
    : QzanTransformListItem(Translate, {tx, ty, 0, 0, 0, 0})
{
}

// A missing ty is stored as 0, so translate(10) and translate(10,0) both come out as
// "translate(10)".
QString QzanTransformTranslate::format() const
{
    return formatCall(value(1) != 0 ? 2 : 1);
}

QTransform QzanTransformTranslate::toTransform() const
{
    return QTransform::fromTranslate(value(0), value(1));
}

std::unique_ptr<QzanTransformListItem> QzanTransformTranslate::copy() const
{
    return std::make_unique<QzanTransformTranslate>(*this);
}

QzanTransformScale::QzanTransformScale(double sx, double sy) : QzanTransformListItem(Scale, {sx, sy, 0, 0, 0, 0})
{
}

// Both factors are written even when they are equal: scale(2) read from text is held as 2 and 2
// and becomes "scale(2,2)".
QString QzanTransformScale::format() const
{
    return formatCall(2);
}

QTransform QzanTransformScale::toTransform() const
{
    return QTransform::fromScale(value(0), value(1));
}

std::unique_ptr<QzanTransformListItem> QzanTransformScale::copy() const
{
    return std::make_unique<QzanTransformScale>(*this);
}

// The centre slots stay 0, and the flag alone tells this from an explicit centre at the origin, so
// that rotate(45,0,0) keeps its three numbers in the text.
QzanTransformRotate::QzanTransformRotate(double angle)
    : QzanTransformListItem(Rotate, {angle, 0, 0, 0, 0, 0}), m_centre(false)
{
}

QzanTransformRotate::QzanTransformRotate(double angle, double cx, double cy)
    : QzanTransformListItem(Rotate, {angle, cx, cy, 0, 0, 0}), m_centre(true)
{
}

QString QzanTransformRotate::format() const
{
    return formatCall(m_centre ? 3 : 1);
}

QTransform QzanTransformRotate::toTransform() const
{
    const double radians = qDegreesToRadians(value(0));
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Gives x' = c x - s y and y' = s x + c y, so 90 degrees takes (1,0) to (0,1).
    const QTransform rotation(c, s, -s, c, 0, 0);
    // By 90 degrees about (10,0), the point (11,0) moves to (1,0), turns to (0,1) and moves back
    // to (10,1). Without a centre both shifts are by 0 and change nothing.
    const double cx = value(1);
    const double cy = value(2);
    // Row-vector order: move the centre to the origin, rotate, move back.
    return QTransform::fromTranslate(-cx, -cy) * rotation * QTransform::fromTranslate(cx, cy);
}

std::unique_ptr<QzanTransformListItem> QzanTransformRotate::copy() const
{
    return std::make_unique<QzanTransformRotate>(*this);
}

QzanTransformSkewX::QzanTransformSkewX(double angle) : QzanTransformListItem(SkewX, {angle, 0, 0, 0, 0, 0})
{
}

QString QzanTransformSkewX::format() const
{
    return formatCall(1);
}

QTransform QzanTransformSkewX::toTransform() const
{
    // The tangent goes into m21, the share of y in x': skewX(45) takes (0,10) to (10,10).
    return QTransform(1, 0, tanOfDegrees(value(0)), 1, 0, 0);
}

std::unique_ptr<QzanTransformListItem> QzanTransformSkewX::copy() const
{
    return std::make_unique<QzanTransformSkewX>(*this);
}

QzanTransformSkewY::QzanTransformSkewY(double angle) : QzanTransformListItem(SkewY, {angle, 0, 0, 0, 0, 0})
{
}

QString QzanTransformSkewY::format() const
{
    return formatCall(1);
}

QTransform QzanTransformSkewY::toTransform() const
{
    // Here the tangent goes into m12, the share of x in y': skewY(45) takes (10,0) to (10,10).
    return QTransform(1, tanOfDegrees(value(0)), 0, 1, 0, 0);
}

std::unique_ptr<QzanTransformListItem> QzanTransformSkewY::copy() const
{
    return std::make_unique<QzanTransformSkewY>(*this);
}
