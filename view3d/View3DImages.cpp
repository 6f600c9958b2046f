#include "view3d/View3DImages.h"

#include <QtGlobal>

void initView3DImages()
{
    // Q_INIT_RESOURCE must be used outside any namespace.
    Q_INIT_RESOURCE(view3d);
}
