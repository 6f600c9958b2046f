/*
 * Joins a QDialog with the widgets of a generated form, so callers reach the controls as members.
 */
#pragma once

#include "ui_CImpactPlotSelectDlg.h"

#include <QDialog>

// The landing-point plot style dialog.
class CImpactPlotSelectDlg : public QDialog, public Ui_CImpactPlotSelectDlg_gui
{
    Q_OBJECT
public:
    explicit CImpactPlotSelectDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};
