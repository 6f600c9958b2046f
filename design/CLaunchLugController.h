#pragma once

#include "design/CComponentEditor.h"

class CLaunchLug;
class CLaunchLugEditor;

// The editor of a launch lug: its diameters, length, location and radial angle.
class CLaunchLugController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CLaunchLugController(CLaunchLug *lug);
    ~CLaunchLugController() override;

    bool buildDialog(QWidget *parent) override;
    CLaunchLugEditor *form() const { return m_form; }

private:
    CLaunchLugEditor *m_form = nullptr;
};
