/*
 * Builds the graph properties form, leaving its values to the editor's controller.
 */
#include "tarvel/GraphPropertiesDialog.h"

GraphPropertiesDialog::GraphPropertiesDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void GraphPropertiesDialog::languageChange()
{
    retranslateUi(this);
}
