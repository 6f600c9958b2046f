#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class CBodyTube;
class CEngineSet;
class CSimulationDelayDlg;
class QTableWidgetItem;
class UIComboBoxValue;
class engineSelectionDlg;

// The motor chooser: runs the motor selection dialog on one motor loadout, in place, for the motor,
// its ejection delay ("Plugged", the motor's delays or a custom value), ignition delay, overhang
// and the two thrust-axis angles. When several mounts are selected it also asks which of these
// values go to the other mounts (the copy flags). Cancel puts the whole loadout back as it was.
// Never shown itself; it owns the binders of a run and its custom delay dialog.
class engineSelector : public QWidget
{
    Q_OBJECT
public:
    engineSelector();
    ~engineSelector() override;

    // Runs the dialog for the loadout on parent; true when the user accepted. multiple: the loadout
    // is the current one of several selected mounts.
    bool chooseEngine(QWidget *parent, CEngineSet *loadout, bool multiple);
    // Puts the tube's mount description and motor diameter into its loadout and runs the dialog on
    // it; when accepted the tube takes the loadout. Cancel leaves the tube as it was.
    bool selectForMount(QWidget *parent, CBodyTube *mount);

    // The copy flags of the last run: which values go to the other selected loadouts.
    bool copiesEngine() const { return m_updateEngine; }
    bool copiesDelay() const { return m_updateDelay; }
    bool copiesIgnitionDelay() const { return m_updateIgnitionDelay; }
    bool copiesOverhang() const { return m_updateOverhang; }
    bool copiesAxis1() const { return m_updateAxis1; }
    bool copiesAxis2() const { return m_updateAxis2; }
    // The last run edited several mounts.
    bool wasMultiple() const { return m_multiple; }

    // The dialog of the running run, else null (for the dialog's tests and its screenshot).
    engineSelectionDlg *dialog() const { return m_dialog; }
    CSimulationDelayDlg *delayDialog() const { return m_delayDialog.get(); }
    QString chosenManufacturer() const { return m_chosenMfg; }
    QString chosenCode() const { return m_chosenCode; }

signals:
    void selectionMade();
    void updateEngines(CEngineSet *pES);

public slots:
    virtual void newEngineSelected();
    virtual void updateMfgFilter();
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void recordClicked(QTableWidgetItem *tableItem);
    virtual void recordSelected(QTableWidgetItem *tableItem);
    virtual void whatsThis();
    void delayDlg(int index);
    void useCustomDelay();

public:
    virtual int runSingle();
    virtual bool preselectEngine(const QString &mfg, const QString &code);
    virtual int runMultiple();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectDialog();
    void bindCopyFlags(bool multiple);
    void bindFilters();
    void bindLoadout();
    void restoreDialogGeometry();
    void saveDialogSettings();
    void captureGeometry();
    void delayActivated(int index);
    // The delay entry's text as the loadout's ejection delay; false, changing nothing, when it is
    // no delay.
    bool applyDelayText(const QString &text);
    void refreshOkButton();
    // OK and a double click: while a field holds a text that is not a number, one message names it
    // and true; the dialog stays open.
    bool refusesTypedText();
    void takeIgnitionDelay();
    template<class Binder>
    Binder *keep(Binder *binder)
    {
        m_binders.append(binder);
        return binder;
    }

    UIDataMapList m_binders;
    // The fields with units, among the binders.
    UIDataMapList m_unitBinders;
    bool m_updateEngine = false;
    bool m_updateDelay = false;
    bool m_updateIgnitionDelay = false;
    bool m_updateOverhang = false;
    bool m_engineChosen = false;
    bool m_updateAxis1 = false;
    bool m_updateAxis2 = false;
    bool m_multiple = false;
    QString m_lastCode;
    QString m_lastMfg;
    engineSelectionDlg *m_dialog = nullptr;
    UIComboBoxValue *m_delayBinder = nullptr;
    UIComboBoxValue *m_mfgBinder = nullptr;
    CEngineSet *m_loadout = nullptr;
    QString m_chosenMfg;
    QString m_chosenCode;
    QPoint m_position;
    QSize m_size;
    bool m_customDelayPending = false;
    std::unique_ptr<CSimulationDelayDlg> m_delayDialog;
    int m_overhangUnit = 0;
    int m_axis1Unit = 0;
    int m_axis2Unit = 0;
};
