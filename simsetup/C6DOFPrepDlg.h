#pragma once

#include "ui_C6DOFPrepDlg.h"

#include <QDialog>
#include <QWidgetList>

// The dialog in which the user prepares one simulation: motor loadout, recovery events, starting state,
// controls, launch site, wind table and uncertainties. A passive form; its controller fills, connects and
// runs it.
class C6DOFPrepDlg : public QDialog, public Ui_C6DOFPrepDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit C6DOFPrepDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void showEvent(QShowEvent *event) override;

private:
    void orderFocusChain();

    // The form's focus stops in the order its pages show them, ending with Cancel (widgets of the form).
    QWidgetList m_formStops;
};
