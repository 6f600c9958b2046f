// A form whose icon and picture are resources (its setupUi passes) and an icon of a name beside it,
// which must be named.
#include "ui_Pictures.h"

void showForm(QWidget *widget, QToolButton *button, const QString &name)
{
    Ui::Pictures form;
    form.setupUi(widget);
    QIcon icon;
    icon.addFile(name);
    button->setIcon(icon);
}
