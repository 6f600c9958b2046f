#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"

#include <QString>

#include <cstdint>

class QFont;
class QPainter;

// A font described as SVG does: family, size, size adjustment, stretch, style, variant, weight.
class QzanFontSpec
{
public:
    QzanFontSpec();
    virtual ~QzanFontSpec();

    QzanFontSpec(const QzanFontSpec &) = default;
    QzanFontSpec &operator=(const QzanFontSpec &) = default;

    bool operator==(const QzanFontSpec &other) const;
    bool operator!=(const QzanFontSpec &other) const { return !(*this == other); }

    // Takes size (points, or pixels for a font sized in pixels), family, style and weight.
    void fromQFont(const QFont &font);
    // Sets size, family, style and weight of font; with a painter, sizes in %, em, ex, cm, mm and in
    // are resolved on its device.
    void toQFont(QFont &font, QPainter *painter = nullptr) const;

    // "family,size,size-adjust,stretch,style,variant,weight", "-" for a field without a value and
    // for an empty family; a comma or backslash in the family is escaped with a backslash.
    int32_t format(QString &text) const;
    QString toString() const;
    // Reads the text form: a family of "-" is empty, another field of "-" or an empty one keeps its
    // member, missing fields keep theirs. Returns the first field's error and then changes nothing.
    int32_t parse(const QString &text);

    QString family() const { return m_family; }
    void setFamily(const QString &family) { m_family = family; }
    QzanLength &size() { return m_size; }
    const QzanLength &size() const { return m_size; }
    QzanLength &sizeAdjust() { return m_sizeAdjust; }
    const QzanLength &sizeAdjust() const { return m_sizeAdjust; }
    QzanFont_stretch &stretch() { return m_stretch; }
    const QzanFont_stretch &stretch() const { return m_stretch; }
    QzanFont_style &style() { return m_style; }
    const QzanFont_style &style() const { return m_style; }
    QzanFont_variant &variant() { return m_variant; }
    const QzanFont_variant &variant() const { return m_variant; }
    QzanFont_weight &weight() { return m_weight; }
    const QzanFont_weight &weight() const { return m_weight; }

private:
    void applySize(QFont &font, QPainter *painter) const;
    void applyWeight(QFont &font) const;

    QString m_family;
    QzanLength m_size;
    QzanLength m_sizeAdjust;
    QzanFont_stretch m_stretch;
    QzanFont_style m_style;
    QzanFont_variant m_variant;
    QzanFont_weight m_weight;
};
