#pragma once

#include "app/global/CRender3DOptions.h"

#include <QString>

class CRocket;

// The builder of a rocket's 3-D scene: the design it shows, the display options its part actors are
// built with and the scene's name ("main" for the main window's view), which the actors read.
class RktConsRender
{
public:
    // The display options start as a copy of the application's 3-D options.
    RktConsRender();
    virtual ~RktConsRender();

    RktConsRender(const RktConsRender &) = delete;
    RktConsRender &operator=(const RktConsRender &) = delete;

    // The design shown; not owned.
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    CRocket *rocket() const { return m_rocket; }
    void setSceneName(const QString &name) { m_sceneName = name; }
    QString sceneName() const { return m_sceneName; }

    virtual CRender3DOptions displayOptions() const { return m_displayOptions; }
    virtual void setDisplayOptions(const CRender3DOptions &options) { m_displayOptions.copyFrom(options); }

private:
    CRocket *m_rocket = nullptr;
    CRender3DOptions m_displayOptions;
    QString m_sceneName;
};
