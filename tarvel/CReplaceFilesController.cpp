/*
 * Turns the pressed button into a QMessageBox code. Each slot passes its code to answer, which
 * stores it and emits the signal that closes the dialog; exec then returns the stored code.
 */
#include "tarvel/CReplaceFilesController.h"

#include "tarvel/CReplaceFilesDlg.h"

#include <QMessageBox>

CReplaceFilesController::CReplaceFilesController() = default;

CReplaceFilesController::~CReplaceFilesController() = default;

int CReplaceFilesController::exec(QWidget *parent, const QString &fileName)
{
    CReplaceFilesDlg dialog(parent);
    m_dialog = &dialog;
    // Set before the dialog runs, so closing it without one of the four answers returns Abort.
    m_answer = QMessageBox::Abort;
    connect(dialog.noAllButton, &QPushButton::clicked, this, &CReplaceFilesController::noAll);
    connect(dialog.noButton, &QPushButton::clicked, this, &CReplaceFilesController::no);
    connect(dialog.yesAllButton, &QPushButton::clicked, this, &CReplaceFilesController::yesAll);
    connect(dialog.yesButton, &QPushButton::clicked, this, &CReplaceFilesController::yes);
    connect(this, &CReplaceFilesController::questionAnswered, &dialog, &QDialog::accept);
    dialog.nameEdit->setText(fileName);
    dialog.exec();
    m_dialog = nullptr;
    return m_answer;
}

void CReplaceFilesController::answer(int code)
{
    // The code must be stored before the signal, which ends the dialog. No also accepts the
    // dialog, so only m_answer tells the answers apart.
    m_answer = code;
    emit questionAnswered();
}

void CReplaceFilesController::yes()
{
    answer(QMessageBox::Yes);
}

void CReplaceFilesController::yesAll()
{
    answer(QMessageBox::YesToAll);
}

void CReplaceFilesController::no()
{
    answer(QMessageBox::No);
}

void CReplaceFilesController::noAll()
{
    answer(QMessageBox::NoToAll);
}
