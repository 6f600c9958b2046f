#include "results/CTextReportController.h"

CTextReport::CTextReport(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    Q_UNUSED(name)
    Q_UNUSED(modal)
    setupUi(this);
}

CTextReportController::CTextReportController(QWidget *parent, const char *name, bool modal)
    : dialog(new CTextReport(parent, name, modal))
{
    connect(dialog->buttonOk, &QPushButton::clicked, dialog, &QDialog::accept);
}

CTextReportController::~CTextReportController()
{
    delete dialog;
}

void CTextReportController::setReportText(const QString &text)
{
    dialog->stackedWidget->setCurrentIndex(0);
    dialog->reportText->setText(text);
}

void CTextReportController::setReportHtml(const QString &html)
{
    dialog->stackedWidget->setCurrentIndex(0);
    dialog->reportText->setHtml(html);
}

int CTextReportController::exec()
{
    return dialog->exec();
}
