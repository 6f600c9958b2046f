#pragma once

#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "simsetup/engineSelector.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class CEngineSet;
class CRocket;
class CSimulationDelayDlg;
class QComboBox;
class QLineEdit;
class SimulationDefinition;

// The motor loadouts of a simulation definition, one row per motor mount (stage 3, then 2, then 1):
// stage, mount, motor, ejection delay, ignition delay, overhang and the two thrust-axis errors. The
// table edits the loadouts in place through cell widgets and opens the motor chooser for a row;
// every change is announced with engineSetChanged. An edit changes only its own row; the chooser's
// copy flags carry its result to the other selected rows when it ran for several.
class CEngineSetTable : public QzanTable
{
    Q_OBJECT
public:
    enum Column : int { StageColumn, NameColumn, MfgColumn, CodeColumn, DelayColumn, IgnitionColumn,
                        OverhangColumn, Axis1Column, Axis2Column, ColumnCount };

    // The name becomes the object name. Takes the stored column settings.
    explicit CEngineSetTable(QWidget *parent = nullptr, const char *name = nullptr);
    // Keeps the column settings.
    ~CEngineSetTable() override;

    // The design whose mounts name the rows; not owned.
    void setRocket(const CRocket *rocket) { m_rocket = rocket; }
    // Shows the definition's loadouts; the binders of the motor, ignition, overhang and axis cells
    // are appended to binders. Nothing for a null definition.
    void setDefinition(SimulationDefinition *definition, UIDataMapList &binders);

    // The loadout of a row (stage 3, 2, 1 in list order), or null.
    CEngineSet *engineSetAtRow(int row) const;
    // The first row of the loadout, or -1.
    int rowOfEngineSet(const CEngineSet *set) const;
    // The current row's loadout first, then those of the other selected rows, each once.
    const QList<CEngineSet *> &selectedEngineSets() const { return m_selected; }
    // Shows the row's loadout again in its cells.
    void refreshRow(int row);

    engineSelector &chooser() { return m_chooser; }
    CSimulationDelayDlg *delayDialog() const { return m_delayDialog; }
    QComboBox *delayBox(int row) const;
    // The binder of a cell, or null.
    UIDataMapBase *binderAt(int row, int column) const;
    // The last text applied to the row's delay box was no delay.
    bool isDelayMarked(int row) const;
    // What OK says of the delay boxes holding a text that is no delay, in row order, naming each;
    // firstField, when given, gets the first such box's edit.
    QStringList delayRefusals(QWidget **firstField = nullptr) const;

signals:
    void engineSetChanged(int nSerialNo);
    void engineSetSelected(int nSerialNo);
    void engineSetsSelected();

public slots:
    void cellClicked(QTableWidgetItem *tableItem);
    void cellDoubleClicked(QTableWidgetItem *tableItem);
    void selectEngine(int row);
    void selectEngine();
    void delayBoxChanged();
    void trackChanges(QComboBox *pItemBox, int row);
    void trackChanges(QTableWidgetItem *tableItem);
    void useCustomDelay();
    void unloadAll();
    void loadAllWithCurrent();
    void unloadSelected();
    void gatherSelections();
    void updateDelays(int row);
    void updateEngines(CEngineSet *pES);
    void valueChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildColumns();
    void fillRow(int row, int stage, CEngineSet *loadout, UIDataMapList &binders);
    QLineEdit *placeEdit(int row, int column);
    void placeDelayBox(int row, CEngineSet *loadout);
    void markDelay(int row, bool marked);
    bool filterEdit(QLineEdit *edit, QEvent *event);
    bool filterDelayBox(QComboBox *box, QEvent *event);
    void unloadRow(int row);
    // Whether the loadout differs from what its row last showed; the row's record is brought up to date.
    bool takeChange(const CEngineSet *loadout);

    SimulationDefinition *m_definition = nullptr;
    const CRocket *m_rocket = nullptr;
    QList<CEngineSet *> m_selected;
    CSimulationDelayDlg *m_delayDialog = nullptr; // a child of the table
    double m_customDelay = 0;
    QStringList m_headerLabels;
    QStringList m_rowLabels;
    engineSelector m_chooser;
    QHash<QWidget *, int> m_editRows;
    QHash<QComboBox *, int> m_delayBoxRows;
    // What each loadout held when its row was last shown.
    QHash<const CEngineSet *, std::shared_ptr<CEngineSet>> m_shownLoadouts;
};
