/*
 * Passes progress texts from a running series to its window and turns each way of leaving that
 * window into one abort request. The Cancel button reaches cancelPressed by signal, while Escape
 * and close events reach it through the event filter installed on the dialog. The setters only
 * write into the dialog's fields, and the window stays open until its owner closes it.
 */
#include "simsetup/CSimulationProgressController.h"

#include "foundation/ShownText.h"
#include "simsetup/csimulationprogressdlg.h"

#include <QKeyEvent>

CSimulationProgressController::CSimulationProgressController(QWidget *parent, const char *name, bool modal)
    : QWidget(nullptr)
    , m_dialog(std::make_unique<csimulationprogressdlg>(parent, name, modal))
{
    setObjectName(QString::fromLatin1(name));
    // cancelPressed is virtual and the event filter calls it too, so an override covers Cancel,
    // Escape and closing alike.
    connect(m_dialog->cancelSimulation, &QPushButton::clicked, this, &CSimulationProgressController::cancelPressed);
    m_dialog->installEventFilter(this);
}

bool CSimulationProgressController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dialog.get())
        return false;
    const bool escape = event->type() == QEvent::KeyPress
                        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (!escape && event->type() != QEvent::Close)
        return false;
    // The series stops after its current flight and then closes the window itself.
    event->ignore();
    // Both steps are needed to keep the window open: the ignored close event tells Qt not to hide
    // it, and returning true keeps the dialog's own Escape and close handling from running.
    cancelPressed();
    return true;
}

// Defined here, where the dialog's type is complete, because the unique_ptr must be able to delete
// it.
CSimulationProgressController::~CSimulationProgressController() = default;

void CSimulationProgressController::setVelocityUnits(const QString &text)
{
    m_dialog->velocityUnits->setText(shownText(text, TextKind::Written, ShownLength::Line));
}

void CSimulationProgressController::setAltitudeUnits(const QString &text)
{
    m_dialog->altitudeUnits->setText(shownText(text, TextKind::Written, ShownLength::Line));
}

void CSimulationProgressController::setRangeUnits(const QString &text)
{
    m_dialog->rangeUnits->setText(shownText(text, TextKind::Written, ShownLength::Line));
}

void CSimulationProgressController::setSimCountMax(int n)
{
    m_dialog->simCountMax->setText(QString::number(n));
}

void CSimulationProgressController::setStatus(const QString &text)
{
    m_dialog->statusEdit->setPlainText(shownText(text, TextKind::Plain, ShownLength::Line));
}

void CSimulationProgressController::setUncertaintyRunMax(int n)
{
    // Kept as a number as well, so that uncertaintyRunMax() need not read the label back.
    m_uncertaintyRunMax = n;
    m_dialog->uncertaintyRunMax->setText(QString::number(n));
}

void CSimulationProgressController::cancelPressed()
{
    emit abortRequested();
}

void CSimulationProgressController::setValues(QString t, QString v, QString a, QString r)
{
    m_dialog->timeEdit->setText(t);
    m_dialog->velocityEdit->setText(v);
    m_dialog->altitudeEdit->setText(a);
    m_dialog->rangeEdit->setText(r);
}

void CSimulationProgressController::setSimCount(int n)
{
    m_dialog->simCountEdit->setText(QString::number(n));
}

void CSimulationProgressController::setUncertaintyCount(int n)
{
    m_dialog->uncertaintyRunEdit->setText(QString::number(n));
}

void CSimulationProgressController::setEstimatedTime(QString t)
{
    m_dialog->timeRemainingEdit->setText(t);
}

// Hides QWidget::show, which is not virtual: called through a QWidget pointer, it would show the
// empty controller instead of the dialog.
void CSimulationProgressController::show()
{
    m_dialog->show();
}
