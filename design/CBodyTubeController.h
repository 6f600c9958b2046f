#pragma once

#include "design/CComponentEditor.h"
#include "design/CTubeMount.h"

class CBodyTube;
class CBodyTubeEditor;
class UIValueWithUnits;

// The editor of a body tube: its diameters, length and motor mount.
class CBodyTubeController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CBodyTubeController(CBodyTube *tube);
    ~CBodyTubeController() override;

    bool buildDialog(QWidget *parent) override;
    CBodyTubeEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    virtual void mountStatusChanged();
    virtual void loadEngine();
    virtual void unloadEngine();
    void componentChanged() override;

private:
    CBodyTube *m_tube;
    CBodyTubeEditor *m_form = nullptr;
    CTubeMount m_mount;
};
