#include "view3d/MeshResolution.h"

#include "appstate/CRender3DOptions.h"

namespace {

int within(int value, int minimum, int maximum, int fallback)
{
    return value >= minimum && value <= maximum ? value : fallback;
}

} // namespace

MeshResolution MeshResolution::of(const CRender3DOptions &options)
{
    const CRender3DOptions defaults;
    return {
        within(options.extrusionCurveResolution, 2, 500, defaults.extrusionCurveResolution),
        within(options.extrusionFilterResolution, 3, 700, defaults.extrusionFilterResolution),
        within(options.radialResolution, 3, 700, defaults.radialResolution),
        within(options.circumferentialResolution, 3, 700, defaults.circumferentialResolution),
    };
}
