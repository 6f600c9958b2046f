#pragma once

#include "svg/QzanSvgAttribute.h"

#include <QByteArray>

#include <cstdint>

// The gradient transform is read and written as "gradientTransform"; files of earlier versions name
// it "transform-list".
namespace QzanGradientTransform {

// The index of the name in a gradient's dictionary, the earlier name standing for the present one.
inline int32_t indexOf(const QzanSvgClassInfo &info, const char *name)
{
    if (qstrcmp(name, "transform-list") == 0)
        return info.indexOf("gradientTransform");
    return info.indexOf(name);
}

} // namespace QzanGradientTransform
