#pragma once

#include "ui_graphPaperFinSetStyle.h"

#include <QDialog>

// The grid style dialog of the fin outline's graph paper. Its OK and Cancel do nothing until
// CCustomFinSetController connects them.
class graphPaperFinSetStyle : public QDialog, public Ui_graphPaperFinSetStyle_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the caller's way of showing it decides the modality.
    explicit graphPaperFinSetStyle(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                   Qt::WindowFlags flags = Qt::WindowFlags());
};
