#pragma once

#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <memory>

// One item of a transform list: its kind and up to six values in the order of its text form.
class QzanTransformListItem
{
public:
    enum Kind : int32_t { Unknown = 0, Matrix = 1, Translate = 2, Scale = 3, Rotate = 4, SkewX = 5, SkewY = 6 };
    static constexpr int32_t ValueCount = 6;

    virtual ~QzanTransformListItem();

    // The name of a kind in the text form ("UNKNOWN" for kind 0); null outside the table.
    static const char *kindName(int32_t kind);
    // The kind of a name, 0 when the name is not in the table.
    static int32_t kindOfName(const QString &name);

    int32_t kind() const { return m_kind; }
    double value(int index) const { return m_values.at(index); }

    // The item's text, "translate(10,20)".
    virtual QString format() const = 0;
    // The item as an affine map of the plane (x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy).
    virtual QTransform toTransform() const = 0;
    virtual std::unique_ptr<QzanTransformListItem> copy() const = 0;
    // Same kind and the six values equal by compareDoubles.
    virtual bool equals(const QzanTransformListItem &other) const;

protected:
    QzanTransformListItem(int32_t kind, std::array<double, ValueCount> values);
    // "name(v1,v2,...)" with the first count values.
    QString formatCall(int count) const;

private:
    int32_t m_kind;
    std::array<double, ValueCount> m_values;
};

// matrix(a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f.
class QzanTransformMatrix : public QzanTransformListItem
{
public:
    QzanTransformMatrix(double a, double b, double c, double d, double e, double f);
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;
};

class QzanTransformTranslate : public QzanTransformListItem
{
public:
    QzanTransformTranslate(double tx, double ty);
    // "translate(tx)" when ty is 0.
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;
};

class QzanTransformScale : public QzanTransformListItem
{
public:
    QzanTransformScale(double sx, double sy);
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;
};

// A rotation by degrees about (cx, cy), the origin when no centre was given.
class QzanTransformRotate : public QzanTransformListItem
{
public:
    explicit QzanTransformRotate(double angle);
    QzanTransformRotate(double angle, double cx, double cy);
    bool hasCentre() const { return m_centre; }
    // "rotate(angle,cx,cy)" when a centre was given, else "rotate(angle)".
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;

private:
    bool m_centre;
};

// skewX(angle): x' = x + tan(angle) y.
class QzanTransformSkewX : public QzanTransformListItem
{
public:
    explicit QzanTransformSkewX(double angle);
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;
};

// skewY(angle): y' = y + tan(angle) x.
class QzanTransformSkewY : public QzanTransformListItem
{
public:
    explicit QzanTransformSkewY(double angle);
    QString format() const override;
    QTransform toTransform() const override;
    std::unique_ptr<QzanTransformListItem> copy() const override;
};
