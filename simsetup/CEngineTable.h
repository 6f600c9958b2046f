#pragma once

#include "foundation/widgets/QzanTable.h"
#include "motors/CEngine.h"
#include "motors/CEngineFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class CEngineDatabase;

// The motor chooser's list of motors: the motors of the application's collection that pass the
// chooser's filters (diameter, manufacturer, type, code search), one row per motor in the user's
// units, with texts padded so that their order is the order of the numbers. Holds a copy of the
// motor last clicked. A manufacturer with another name in the application's manufacturer map is
// shown by that name; the motor records keep their own.
class CEngineTable : public QzanTable
{
    Q_OBJECT
public:
    enum Column : int { MfgColumn, CodeColumn, DiameterColumn, LengthColumn, BurnColumn, ImpulseColumn,
                        ThrustColumn, ColumnCount };

    // The name becomes the object name. Fills the list and takes the stored column settings.
    explicit CEngineTable(QWidget *parent = nullptr, const char *name = nullptr);

    // The collection clicked motors are looked up in; not owned.
    void setEngineDatabase(CEngineDatabase *database) { m_database = database; }
    // The diameter the diameter filter compares with at the next refresh; 0 lets every motor pass.
    void setMountDiameter(double mm) { m_mountDiameterMm = mm; }
    double mountDiameter() const { return m_mountDiameterMm; }

    // Loads the motor of the first row showing this manufacturer (or a motor record of it) and code
    // into the selected motor and makes the row current; false when no row shows it.
    bool selectMotor(const QString &mfg, const QString &code);

    // The motor last clicked or selected; empty when none or when it was not found.
    const CEngine &selectedEngine() const { return m_selectedEngine; }
    // The motors shown, in filter order; they belong to the collection.
    const QList<CEngine *> &engines() const { return m_engines; }
    // "All", then every manufacturer of the collection.
    const QStringList &manufacturerNames() const { return m_filter.manufacturerNames(); }
    // The manufacturer of the motor record a row shows (the shown name may be another).
    QString manufacturerAt(int row) const;
    QString codeAt(int row) const;

signals:
    void engineSelected();
    void tableContentChanged();

public slots:
    void refresh();
    void engineClicked(int row, int column);

private:
    void applyFilter();
    void buildColumns();
    void fillRow(int row, const CEngine &engine);
    bool loadEngine(int row);

    CEngineDatabase *m_database = nullptr;
    double m_mountDiameterMm = 0;
    QList<CEngine *> m_engines;
    bool m_columnsBuilt = false;
    bool m_columnsSized = false;
    CEngine m_selectedEngine;
    CEngineFilter m_filter;
};
