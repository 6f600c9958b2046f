// Clicks, drags and pointer moves in the view that shows the drawing.

#include "drawing/render/CRender.h"

void CRender::viewClicked(double, double, bool)
{
    emit render2DNoPartSelected();
}
