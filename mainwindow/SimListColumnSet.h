#pragma once

#include "mainwindow/ApplicationSettingsHost.h"
#include "simulation/CSimListColumn.h"

// The preferences' view of a table's column set: the simulation list's columns, or the
// recommended-motor list's, with the display list of that table in the settings. A column is
// listed under its long name when the settings ask for long column names, else under its short one.
class SimListColumnSet : public SimulationColumnSet
{
public:
    // recommendedMotors: the recommended-motor list's columns and "RecMotorsDisplayList".
    explicit SimListColumnSet(bool recommendedMotors);

    int columnCount() const override;
    QString columnName(int column) const override;
    bool isDisplayed(int column) const override;
    void clearDisplayed(int column) override;
    QList<int> displayedColumns() const override;
    int indexOf(const QString &name) const override;
    QString *displayList() override;
    // Columns no longer listed lose their displayed mark.
    void applyDisplayList() override;

private:
    mutable CSimListColumn m_columns; // mutable: its displayed list has no const accessor
};
