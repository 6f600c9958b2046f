#pragma once

#include "ui_graphPaperChamfer.h"

#include <QDialog>

// The chamfer dialog of the fin outline: the radius and the number of points that replace a
// corner. OK accepts and Cancel rejects it.
class graphPaperChamfer : public QDialog, public Ui_graphPaperChamfer_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the caller's way of showing it decides the modality.
    explicit graphPaperChamfer(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
