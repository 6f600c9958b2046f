#pragma once

#include "motors/CPresetsDatabase.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class SimulationDefinition;

// Named presets of one kind of launch settings (launch sites, wind tables or uncertainty sets), kept in
// the kind's presets file: record 1 on is a name and the preset's "|"-separated text, newest first.
// The owner binds the name text to its name edit, answers GUI_to_Value by writing its dialog's values
// into the target and the name, and shows them again on newPresetsLoaded and presetsRemoved.
class CPresetsDatabaseController : public QWidget
{
    Q_OBJECT
public:
    CPresetsDatabaseController();
    ~CPresetsDatabaseController() override;

    // Points the controller at the kind of the presets file named by the setting (section "Databases"),
    // with the parent of its messages and the settings whose part the presets replace.
    void setPresetKind(QWidget *parent, const QString &settingText, SimulationDefinition *target);

    // The preset name the owner's edit shows.
    QString &name() { return m_name; }
    CPresetsDatabase &presetsDatabase() { return m_presetsDatabase; }
    QString title() const { return m_title; }
    QString kindName() const { return m_kindName; }

signals:
    void GUI_to_Value();
    void newPresetsLoaded();
    void presetsRemoved();

public slots:
    // Lets the user pick a preset and loads it into the target.
    void choosePresetData();
    // Stores the target's values under the name, asking before a preset of that name is replaced.
    void savePresetData();
    // Deletes the preset of the name.
    void removePresetData();

private:
    enum Kind { NoKind, LaunchSiteKind, WindKind, UncertaintyKind };

    QString presetText() const;
    void loadPresetText(const QString &text);
    // Opens the file afresh; its index follows the file as it is now.
    bool openPresets();
    // Field 0 of the record, as stored.
    QString storedName(int record);

    QString m_name;
    CPresetsDatabase m_presetsDatabase;
    QString m_title;
    QString m_kindName;
    QPointer<QWidget> m_parent;
    SimulationDefinition *m_target = nullptr;
    Kind m_kind = NoKind;
};
