#pragma once

#include "foundation/QzanBaseEnumAttribute.h"

#include <QString>

#include <cstdint>

// The "preserveAspectRatio" value: a bit set of one x alignment, one y alignment and meet or slice.
// No alignment bit at all is the alignment "none".
class QzanPreserveAspectRatio : public QzanBaseEnumAttribute
{
public:
    enum : int32_t {
        Meet = 0x001,
        Slice = 0x002,
        XMin = 0x010,
        XMid = 0x020,
        XMax = 0x040,
        YMin = 0x100,
        YMid = 0x200,
        YMax = 0x400,
    };

    // "xMidYMid meet", not set.
    QzanPreserveAspectRatio();

    // At most one x bit, at most one y bit, not both meet and slice, no other bit.
    bool isValueSupported(int32_t value) const override;
    // One of the eight bit names: "meet", "slice", "xMin" ... "YMax".
    bool keywordToValue(const QString &text, int32_t &value) const override;
    // "none" or the alignment, then " meet" or " slice"; "none" is written alone when it meets.
    // 1037 when only one of the x and y alignments is set.
    int32_t format(QString &text) const override;
    // "<align> [meet|slice]" with white space between, the mode meet when omitted; align is "none"
    // or an x name followed by a y name ("xMidYMid"). 1037 for any other text, which changes nothing.
    int32_t parse(const QString &text) override;

    bool isMeet() const { return enumValue() & Meet; }
    bool isSlice() const { return enumValue() & Slice; }
    bool isXMin() const { return enumValue() & XMin; }
    bool isXMid() const { return enumValue() & XMid; }
    bool isYMin() const { return enumValue() & YMin; }
    bool isYMid() const { return enumValue() & YMid; }
};
