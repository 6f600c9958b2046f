#pragma once

#include "ui_CScaleByBodyDlg.h"

#include <QDialog>

// The survey of a design's tube sizes: the sizes, the parts of the chosen size and its replacement.
class CScaleByBodyDlg : public QDialog, public Ui_CScaleByBodyDlg_GUI
{
    Q_OBJECT
public:
    // The name and modal arguments are not used.
    explicit CScaleByBodyDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                             Qt::WindowFlags flags = Qt::WindowFlags());
};
