#pragma once

#include "ui_CKMLSettingsDlg.h"

#include <QDialog>

// The KML settings dialog: trajectory lines and the launch, nominal and uncertainty markers.
class CKMLSettingsDlg : public QDialog, public Ui_CKMLSettingsDlg_gui
{
    Q_OBJECT
public:
    explicit CKMLSettingsDlg(QWidget *parent = nullptr);
};
