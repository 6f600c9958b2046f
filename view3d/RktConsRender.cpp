#include "view3d/RktConsRender.h"

#include "app/global/COrvexGlobal.h"

RktConsRender::RktConsRender()
{
    if (theOrvexGlobal)
        m_displayOptions.copyFrom(theOrvexGlobal->render3DOptions);
}

RktConsRender::~RktConsRender() = default;
