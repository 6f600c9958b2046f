#include "simsetup/CSimulationDelayDlg.h"

#include "foundation/QzanPromptService.h"
#include "foundation/widgets/NumberEntry.h"

#include <algorithm>

namespace {

// Gives a widget the room its contents ask for, keeping its position.
void growToHint(QWidget *widget)
{
    const QSize hint = widget->sizeHint();
    widget->resize(std::max(widget->width(), hint.width()), std::max(widget->height(), hint.height()));
}

} // namespace

CSimulationDelayDlg::CSimulationDelayDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // The heading names the delay typed under it.
    label->setBuddy(doubleSpinBox);
    fitToTexts();
}

// The fixed places of the form suit a small font; with a larger one the heading, the value and the
// unit get the room they need, the heading stays centred and the dialog grows with them.
void CSimulationDelayDlg::fitToTexts()
{
    const int headingCentre = label->geometry().center().x();
    growToHint(label);
    label->move(std::max(0, headingCentre - label->width() / 2), label->y());
    const int unitGap = label_2->x() - doubleSpinBox->geometry().right();
    growToHint(doubleSpinBox);
    label_2->move(doubleSpinBox->geometry().right() + unitGap, label_2->y());
    growToHint(label_2);
    int right = 0;
    for (QWidget *widget : {static_cast<QWidget *>(label), static_cast<QWidget *>(label_2),
                            static_cast<QWidget *>(cancelCustomDelay)})
        right = std::max(right, widget->geometry().right());
    resize(std::max(width(), right + label->x()), height());
}

bool CSimulationDelayDlg::takeDelay(double &seconds)
{
    const QString refusal = doubleSpinBox->refusal(label->text());
    markRefusedField(doubleSpinBox, refusal);
    if (!refusal.isEmpty()) {
        QzanPromptService::current()->message(this, QzanPromptService::Warning, windowTitle(), refusal);
        return false;
    }
    doubleSpinBox->interpretText();
    seconds = doubleSpinBox->value();
    return true;
}

int CSimulationDelayDlg::exec()
{
    doubleSpinBox->selectAll();
    return QDialog::exec();
}
