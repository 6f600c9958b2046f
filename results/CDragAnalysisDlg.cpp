/*
 * Creates the form's widgets in the dialog when it is constructed.
 */
#include "results/CDragAnalysisDlg.h"

CDragAnalysisDlg::CDragAnalysisDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}
