#pragma once

#include "foundation/QzanBaseEnumAttribute.h"

#include <cstdint>

// A keyword of a keyword class and its value code.
struct QzanKeyword
{
    const char *text;
    int32_t value;
};

// What a keyword class accepts besides its keywords.
enum QzanKeywordAccepts : int32_t {
    AcceptsInherit = 0x1,
    AcceptsLength = 0x2,
    AcceptsNumber = 0x4,
    AcceptsUrl = 0x8,
};

// One keyword class: its keywords in comparison order (ending at a null text or the array's end), the
// override kinds it accepts and the value it starts with.
struct QzanKeywordTable
{
    // The longest list.
    static constexpr int MaxKeywords = 17;

    const char *className;
    QzanKeyword keywords[MaxKeywords];
    int32_t accepts;
    int32_t initialValue;
};

// A keyword attribute whose keywords, override kinds and initial value come from a table row.
class QzanKeywordAttribute : public QzanBaseEnumAttribute
{
public:
    QzanKeywordAttribute(const QzanKeywordAttribute &) = default;
    // Copies the value, never the class's table.
    QzanKeywordAttribute &operator=(const QzanKeywordAttribute &other);

    bool isValueSupported(int32_t value) const override;
    // "inherit" is tried after the keywords, where the class accepts it.
    bool keywordToValue(const QString &text, int32_t &value) const override;
    int32_t format(QString &text) const override;

    const QzanKeywordTable &keywordTable() const { return *m_table; }

protected:
    QzanKeywordAttribute(const QzanKeywordTable &table, int32_t value)
        : QzanBaseEnumAttribute(value)
        , m_table(&table)
    {
    }

private:
    // The first keyword with the value, or null.
    const QzanKeyword *findValue(int32_t value) const;

    const QzanKeywordTable *m_table;
};

// The keyword classes of the SVG presentation and element attributes.
#define QZAN_KEYWORD_CLASSES(X) \
    X(QzanAlignment_baseline) \
    X(QzanBaseline_shift) \
    X(QzanClip_path) \
    X(QzanClip_rule) \
    X(QzanColor_interpolation) \
    X(QzanColor_rendering) \
    X(QzanDimensionType) \
    X(QzanDirection) \
    X(QzanDisplay) \
    X(QzanDominant_baseline) \
    X(QzanFill_rule) \
    X(QzanFont_stretch) \
    X(QzanFont_style) \
    X(QzanFont_variant) \
    X(QzanFont_weight) \
    X(QzanGlyph_orientation_horizontal) \
    X(QzanGlyph_orientation_vertical) \
    X(QzanGradientUnits) \
    X(QzanImage_rendering) \
    X(QzanKerning) \
    X(QzanLengthAdjust) \
    X(QzanLetter_spacing) \
    X(QzanMarkerUnits) \
    X(QzanMethod) \
    X(QzanOrient) \
    X(QzanPointer_events) \
    X(QzanShape_rendering) \
    X(QzanSpacing) \
    X(QzanSpreadMethod) \
    X(QzanStroke_linecap) \
    X(QzanStroke_linejoin) \
    X(QzanText_anchor) \
    X(QzanText_decoration) \
    X(QzanText_rendering) \
    X(QzanUnicode_bidi) \
    X(QzanVisibility) \
    X(QzanWord_spacing) \
    X(QzanWriting_mode) \
    X(QzanZoomAndPan) \
    X(QzanclipPathUnits)

// Each starts with its table's initial value, or with the value given, not marked set.
#define QZAN_DECLARE_KEYWORD_CLASS(Name)                                                           \
    class Name : public QzanKeywordAttribute                                                       \
    {                                                                                              \
    public:                                                                                        \
        Name();                                                                                    \
        explicit Name(int32_t value);                                                              \
        ~Name() override;                                                                          \
    };
QZAN_KEYWORD_CLASSES(QZAN_DECLARE_KEYWORD_CLASS)
#undef QZAN_DECLARE_KEYWORD_CLASS
