/*
 * Forwards each call of the design pages and component editors to the controller. The class keeps
 * only a reference, so the controller must outlive this object.
 */
#include "app/DesignHost.h"

#include "app/COrvexController.h"
#include "mainwindow/OrvexMainWindow.h"

DesignHost::DesignHost(COrvexController &controller)
    : m_controller(controller)
{
}

void DesignHost::forceRefresh(int nMask)
{
    m_controller.forceRefresh(nMask);
}

void DesignHost::showHelpPage(const QString &topic)
{
    m_controller.showHelpPage(topic);
}

QWidget *DesignHost::mainWindow()
{
    return m_controller.mainWindow();
}

void DesignHost::leave3DViewForEditor()
{
    m_controller.leave3DViewForEditor();
}

void DesignHost::restore3DViewAfterEditor()
{
    m_controller.restore3DViewAfterEditor();
}

QObject *DesignHost::refreshSource()
{
    // The controller itself serves as the source object, so its full class must be included for
    // the conversion to QObject.
    return &m_controller;
}

void DesignHost::editLighting()
{
    m_controller.editLighting();
}

void DesignHost::partDeleted()
{
    m_controller.dropEventsOfDeletedParts();
}

void DesignHost::designCommandStarted()
{
    // This hold stays on until designCommandEnded passes false.
    m_controller.holdSelectionRedraws(true);
}

void DesignHost::designCommandEnded()
{
    m_controller.holdSelectionRedraws(false);
}
