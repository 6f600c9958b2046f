/*
 * Fills a plain QDialog with the generated widgets of the chamfer form.
 */
#include "editors/graphPaperChamfer.h"

graphPaperChamfer::graphPaperChamfer(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
