#pragma once

// What the 3-D views ask of the program's main controller.
class View3DHost
{
public:
    virtual ~View3DHost();

    // Rebuilds (mask 1) or refreshes (mask 2) the view the main window shows.
    virtual void handleRefresh(int nMask) = 0;
};
