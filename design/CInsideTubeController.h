#pragma once

#include "design/CComponentEditor.h"
#include "design/CTubeMount.h"

class CBodyTube;
class CInsideTubeEditor;
class UIValueWithUnits;

// The editor of a tube inside another part: its diameters, length, motor mount, location and
// radial position on its parent.
class CInsideTubeController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CInsideTubeController(CBodyTube *tube);
    ~CInsideTubeController() override;

    bool buildDialog(QWidget *parent) override;
    CInsideTubeEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    virtual void mountStatusChanged();
    virtual void loadEngine();
    virtual void unloadEngine();
    void componentChanged() override;

private:
    CBodyTube *m_tube;
    CInsideTubeEditor *m_form = nullptr;
    CTubeMount m_mount;
};
