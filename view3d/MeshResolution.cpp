/*
 * Holds the range of each mesh resolution in one table and serves it to two users. Reading the
 * display options swaps a value outside its range for the default, and a form's binder gets the
 * same limits, so drawing and editing agree.
 */
#include "view3d/MeshResolution.h"

#include "appstate/CRender3DOptions.h"
#include "foundation/widgets/UIEditValue.h"

namespace {

// By kind: curve, filter, radial, circumferential.
const MeshResolution::Range kRanges[] = {{2, 500}, {3, 700}, {3, 700}, {3, 700}};

// Replaces rather than clamps: a curve resolution of 501 gives the fallback, not 500, while 2 and
// 500 themselves pass.
int within(int value, MeshResolution::Kind kind, int fallback)
{
    const MeshResolution::Range range = MeshResolution::range(kind);
    return value >= range.lowest && value <= range.highest ? value : fallback;
}

} // namespace

MeshResolution::Range MeshResolution::range(Kind kind)
{
    // The kind is the unchecked row index, so rows and enumeration must keep one order.
    return kRanges[kind];
}

MeshResolution MeshResolution::of(const CRender3DOptions &options)
{
    const CRender3DOptions defaults;
    return {
        within(options.extrusionCurveResolution, Curve, defaults.extrusionCurveResolution),
        within(options.extrusionFilterResolution, Filter, defaults.extrusionFilterResolution),
        within(options.radialResolution, Radial, defaults.radialResolution),
        within(options.circumferentialResolution, Circumferential, defaults.circumferentialResolution),
    };
}

UIEditValue *bindMeshResolution(QWidget *parent, QLineEdit *edit, int32_t *value, MeshResolution::Kind kind)
{
    auto *binder = new UIEditValue(parent, QString(), edit, value);
    const MeshResolution::Range range = MeshResolution::range(kind);
    binder->setAcceptedRange(range.lowest, range.highest);
    return binder;
}
