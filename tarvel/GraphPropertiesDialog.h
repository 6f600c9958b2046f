#pragma once

#include "ui_GraphPropertiesDialog.h"

#include <QDialog>

// The grid steps, divisions and units of the motor graphs, and their colours and font with a sample. A passive form: the editor's controller runs it.
class GraphPropertiesDialog : public QDialog, public Ui::GraphPropertiesDialog_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit GraphPropertiesDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
