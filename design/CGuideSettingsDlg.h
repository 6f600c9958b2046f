#pragma once

#include "ui_CGuideSettingsDlg.h"

#include <QDialog>

// The form of the 2-D view guides: the guide type of the side and base views and the grid's looks.
class CGuideSettingsDlg : public QDialog, public Ui_CGuideSettingsDlg_GUI
{
    Q_OBJECT
public:
    // The name and modal arguments are not used.
    explicit CGuideSettingsDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
