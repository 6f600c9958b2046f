#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPair>
#include <QSet>
#include <QVector>
#include <QString>
#include <QWidget>

#include <memory>

class ApplicationSettingsHost;
struct SettingsBinderRow;
class QLineEdit;
class UIValueWithUnits;
class applicationSettingsDlg;

// One run of the preferences dialog: ties every editable widget of the dialog to its value in the
// application-wide object (and the open design's simulation stability method) through value
// binders, runs the dialog modally, and then keeps the edited values (OK) or puts back the values
// saved when the dialog opened (Cancel or closing). Binders write a value as soon as the user
// changes its widget; OK writes again only the widgets the user edited, so nothing untouched is
// rounded to its display. A few buttons do immediate work: unit and resolution presets, moving
// result columns between the two lists, factory reset, motor data reset, forced motor update.
//
// An invisible widget without a parent; the binders are its Qt children.
class ApplicationSettingsController : public QWidget
{
    Q_OBJECT
public:
    // The binders of the Units tab, in the order of unitBinder.
    enum UnitBinder : int {
        AltitudeUnits,
        VelocityUnits,
        DescentRateUnits,
        AccelerationUnits,
        MassUnits,
        LengthUnits,
        TemperatureUnits,
        BarometerUnits,
        WindSpeedUnits,
        UnitBinderCount,
    };

    // The host must outlive the controller.
    explicit ApplicationSettingsController(ApplicationSettingsHost &host);
    ~ApplicationSettingsController() override;

    // Creates, binds and runs the dialog; the dialog's result, 1 when accepted. Once per controller.
    int exec(QWidget *parent);

    // The dialog of the running exec; null before and after it.
    applicationSettingsDlg *dialog() const { return m_dialog.get(); }
    // Every binder of the dialog, in creation order; empty once the dialog has ended.
    const UIDataMapList &binders() const { return m_binders; }
    UIValueWithUnits *unitBinder(UnitBinder which) const { return m_unitBinders[which]; }

public slots:
    // OK: writes the edited widgets once more and the heading switches, then deletes the binders.
    void saveAllSettings();
    // OK: the dialog closes unless a field holds a text that is not a number.
    void okClicked();
    void addColumns();
    void useLowRes();
    void useMedRes();
    void useHighRes();
    void useDefaultEnglish();
    void useDefaultMetric();
    // Puts back every saved value and forgets the binders.
    void discardAllChanges();
    void removeColumns();
    void refreshSimColumnsInfo();
    void showHelp();
    void whatThis();
    void browseForDatabasePath();
    void setUIFeedback();
    void allowDatabasePathOverloadToggled(bool f);
    void factoryReset();
    void forceEngineUpdate();
    // Restores the shipped motor files into the user's data folder after a backup of it.
    void resetEngineDataToDefault();
    // Copies the files of the folder into a dated folder beside it; false, telling the user, when
    // the folder is missing or any file could not be copied.
    bool backupOldDataFolder(QString sourceDir);

protected:
    // A close request restores every value and never closes the controller.
    void closeEvent(QCloseEvent *event) override;

private:
    void bind();
    void connectActions();
    UIDataMapBase *createBinder(const SettingsBinderRow &row);
    // Remembers the binders whose widgets the user edits.
    void trackEdits(UIDataMapBase *binder, QLineEdit *edit);
    void useResolution(int preset);
    void useUnits(bool metric);
    void restoreAndForget();
    // The binders whose fields the user (or a preset) changed.
    UIDataMapList editedBinders() const;
    QString *displayListText() const;

    ApplicationSettingsHost &m_host;
    std::unique_ptr<applicationSettingsDlg> m_dialog;
    UIDataMapList m_binders;
    QSet<UIDataMapBase *> m_edited;
    // The line edits of the binders; their text changes count as edits once the dialog shows.
    QVector<QPair<QLineEdit *, UIDataMapBase *>> m_lineEdits;
    UIValueWithUnits *m_unitBinders[UnitBinderCount] = {};
    bool m_factoryResetDone = false;
};
