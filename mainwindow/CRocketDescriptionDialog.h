#pragma once

#include "ui_CRocketDescriptionDialog.h"

#include <QDialog>

// The design description: designer, comments and revision history of the rocket. The main
// controller fills the three edits and takes their plain texts back after OK.
class CRocketDescriptionDialog : public QDialog, public Ui_CRocketDescriptionDialog_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit CRocketDescriptionDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
};
