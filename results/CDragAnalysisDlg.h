/*
 * Joins QDialog with the generated form, making its widgets directly accessible members.
 */
#pragma once

#include "ui_CDragAnalysisDlg.h"

#include <QDialog>

// The drag analysis window.
class CDragAnalysisDlg : public QDialog, public Ui_CDragAnalysisDlg_gui
{
    Q_OBJECT
public:
    explicit CDragAnalysisDlg(QWidget *parent = nullptr);
};
