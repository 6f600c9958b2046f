#pragma once

#include "foundation/QzanBaseEnumAttribute.h"

#include <cstdint>

// The kind of a motor, a keyword attribute: 1 "unspecified", 2 "single-use", 3 "reloadable",
// 4 "hybrid".
class CEngine_type : public QzanBaseEnumAttribute
{
public:
    enum : int32_t { Unspecified = 1, SingleUse = 2, Reloadable = 3, Hybrid = 4 };

    explicit CEngine_type(int32_t value = Unspecified);

    // 1 to 4.
    bool isValueSupported(int32_t value) const override;
    // The four keywords, case-sensitive.
    bool keywordToValue(const QString &text, int32_t &value) const override;
    // The keyword of a value 1 to 4; 1036 for any other value.
    int32_t format(QString &text) const override;
};
