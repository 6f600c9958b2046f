#pragma once

#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QList>

class CSimulationEvent;
class QComboBox;
class QLineEdit;
class QzanConfigFile;
class SimulationDefinition;
class UITableEditValue;

// The flight event table of the set-up dialog: per staging record and recovery device three test
// rows and a separator. Building the table writes nothing into the events; only the user's choices do.
class CSimulationEventTable : public QzanTable
{
    Q_OBJECT
public:
    enum Column { StageCol, LocationCol, DeviceCol, KindCol, ConditionCol, ValueCol, UnitsCol, AddCol, RemoveCol, ColumnCount };

    // The name becomes the object name.
    explicit CSimulationEventTable(QWidget *parent = nullptr, const char *name = nullptr);

    // Shows the definition's staging records and events; the value binders go into binders.
    void setDefinition(SimulationDefinition *definition, UIDataMapList &binders);
    bool isSimplified() const { return m_simplified; }

    void restoreSettings(QzanConfigFile *settings) override;
    void saveSettings(QzanConfigFile *settings) override;

    // The record and test index of a row; null for a separator.
    CSimulationEvent *recordAt(int row) const;
    int testIndexAt(int row) const;

public slots:
    void trackChanges6DOF(int row, int col);
    void trackChanges6DOF();
    void clicked(int row, int col);

private:
    struct RowEntry
    {
        CSimulationEvent *record = nullptr;
        int test = -1;
        bool staging = false;
        QComboBox *kind = nullptr;
        QComboBox *condition = nullptr;
        QLineEdit *valueEdit = nullptr;
        UITableEditValue *value = nullptr;
        // The test whose value the cell shows: a simplified pair shows test 1's value in test 0.
        int valueTest = -1;
    };

    void buildRecord(CSimulationEvent *record, bool staging, int row, UIDataMapList &binders);
    void buildTestRow(CSimulationEvent *record, bool staging, int test, int row, UIDataMapList &binders);
    void fillKindCombo(RowEntry &entry);
    // The kind the row's combo shows and the test its value comes from.
    int shownKind(const RowEntry &entry, int &valueTest) const;
    void bindValue(RowEntry &entry, int kind);
    void showColumns();
    void kindChosen(int row);
    void conditionChosen(int row);
    void removeTest(int row);

    SimulationDefinition *m_definition = nullptr;
    QList<RowEntry> m_rows;
    double m_scratchValue = 0;
    bool m_simplified = true;
    QStringList m_headerLabels;
};
