/*
 * Fills a plain QDialog with the generated widgets of the style form.
 */
#include "editors/graphPaperFinSetStyle.h"

graphPaperFinSetStyle::graphPaperFinSetStyle(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
