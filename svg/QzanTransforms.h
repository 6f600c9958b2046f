#pragma once

#include "foundation/QzanBaseAttribute.h"
#include "svg/QzanTransformListItem.h"

#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The "transform" attribute: an ordered list of transform items, read from and written to the SVG
// transform syntax and composed into one matrix. The list owns its items; copies are deep.
class QzanTransforms : public QzanBaseAttribute
{
public:
    using ItemList = std::vector<std::unique_ptr<QzanTransformListItem>>;

    QzanTransforms();
    ~QzanTransforms() override;
    QzanTransforms(const QzanTransforms &other);
    QzanTransforms &operator=(const QzanTransforms &other);

    // Appends a copy of every item to target, which must be a transform list (a new one the caller
    // owns when null; null for a target of another type). The target is marked set when an item
    // was copied.
    QzanBaseAttribute *cloneInto(QzanBaseAttribute *target = nullptr) const override;

    // Empties the list and clears the value-set flag.
    virtual void clear();
    virtual int32_t parseCString(const char *text);
    // Clears the list, then reads "name(numbers) name(numbers) ..." separated by white space and
    // commas. 1040 for an unknown name, 1042 when a name gets fewer numbers than it needs; the items
    // read before a failure stay. A count that append refuses drops its item silently.
    virtual int32_t parse(const QString &text);

    using QzanBaseAttribute::equals;
    // Same number of items and the items equal pair by pair; the flags are not compared.
    virtual bool equals(const QzanTransforms &other) const;
    bool operator==(const QzanTransforms &other) const { return equals(other); }
    bool operator!=(const QzanTransforms &other) const { return !equals(other); }

    // The composed matrix T1·T2·…·Tn (the last item applies to a point first); none when the list
    // has no value.
    virtual std::optional<QTransform> toMatrix() const;

    // The items' texts separated by one space: "translate(10,20) rotate(45)".
    int32_t format(QString &text) const;
    // Appends one item when the count suits the kind (matrix 6; translate and scale 1 or 2;
    // rotate 1 or 3; skewX and skewY 1) and marks the list set; any other count appends nothing.
    int32_t append(int32_t kind, const double *values, int32_t count);
    int32_t appendTranslate(double tx, double ty);

    const ItemList &items() const { return m_items; }

private:
    void appendItem(std::unique_ptr<QzanTransformListItem> item);

    ItemList m_items;
};
