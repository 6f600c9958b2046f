// A form whose texts are its own, set up and translated again: its setupUi and retranslateUi pass at
// every optimisation. The What's This of a file's text beside it must be named.
#include "ui_Texts.h"

void showForm(QWidget *widget, const QString &fileText)
{
    Ui::Texts form;
    form.setupUi(widget);
    form.nameLabel->setWhatsThis(fileText);
}

void translateForm(Ui::Texts &form, QWidget *widget)
{
    form.retranslateUi(widget);
}
