#include "view3d/View3DImages.h"

#include "appwidgets/OrvexImages.h"

#include <QtGlobal>

void initView3DImages()
{
    // The zoom pictures of the pad and the cursors are the main window's.
    initOrvexImages();
    // Q_INIT_RESOURCE must be used outside any namespace.
    Q_INIT_RESOURCE(view3d);
}
