#pragma once

#include "foundation/QzanBaseAttribute.h"
#include "svg/QzanPathListItem.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The "d" attribute of a path: an ordered list of command runs in the SVG path syntax. The data owns
// its items; copies are deep, so no two path data share an item.
class QzanPathData : public QzanBaseAttribute
{
public:
    using ItemList = std::vector<std::unique_ptr<QzanPathListItem>>;

    QzanPathData();
    ~QzanPathData() override;
    // Copy the flags and a copy of every item.
    QzanPathData(const QzanPathData &other);
    QzanPathData &operator=(const QzanPathData &other);

    // The item's text of every run in order: "M10 20 L30 40 50 60 Z".
    virtual int32_t format(QString &text) const;
    virtual int32_t parseCString(const char *text);
    // Appends the runs of an SVG path text to the items. 1045 for a number before any command or a
    // text outside the path grammar, 1046 for a run whose count of numbers does not suit its
    // command; a failure leaves the data as it was.
    virtual int32_t parse(const QString &text);
    using QzanBaseAttribute::equals;
    // Same number of items, equal pair by pair; the flags are not compared.
    virtual bool equals(const QzanPathData &other) const;

    // The last item when it has this command and absolute flag, else a new empty item appended
    // (the data then set). A command above 9 gives null and result 1044.
    QzanPathListItem *appendCommand(int32_t command, bool absolute, int32_t &result);
    // Appends a copy of every item to target (a new path data the caller owns when null), whose
    // flags stay; returns the target.
    QzanPathData *copyInto(QzanPathData *target = nullptr) const;
    // Empties the list; the flags stay.
    void clearItems() { m_items.clear(); }

    const ItemList &items() const { return m_items; }

private:
    ItemList m_items;
};
