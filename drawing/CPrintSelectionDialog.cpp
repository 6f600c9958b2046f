#include "drawing/CPrintSelectionDialog.h"

#include "foundation/widgets/ScreenFit.h"

CPrintSelectionDialog::CPrintSelectionDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // The pages scroll where the screen is lower than they are, their buttons in sight.
    scrollInPlace(tabWidget);
}
