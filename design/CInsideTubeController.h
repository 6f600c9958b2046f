#pragma once

#include "design/CTubeEditor.h"

class CInsideTubeEditor;

// The editor of a tube inside another part: its diameters, length, motor mount, location and
// radial position on its parent.
class CInsideTubeController : public CTubeEditor
{
    Q_OBJECT
public:
    explicit CInsideTubeController(CBodyTube *tube);
    ~CInsideTubeController() override;

    bool buildDialog(QWidget *parent) override;
    CInsideTubeEditor *form() const { return m_form; }

public slots:
    void componentChanged() override;

private:
    CInsideTubeEditor *m_form = nullptr;
};
