#pragma once

#include "design/CTubeEditor.h"

class CBodyTubeEditor;

// The editor of a body tube: its diameters, length and motor mount.
class CBodyTubeController : public CTubeEditor
{
    Q_OBJECT
public:
    explicit CBodyTubeController(CBodyTube *tube);
    ~CBodyTubeController() override;

    bool buildDialog(QWidget *parent) override;
    CBodyTubeEditor *form() const { return m_form; }

public slots:
    void componentChanged() override;

private:
    CBodyTubeEditor *m_form = nullptr;
};
