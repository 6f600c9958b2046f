#pragma once

#include "mainwindow/ApplicationSettingsHost.h"

#include <QVector>

// A column set of invented columns, known by their two names, that builds its displayed list from
// a settings text of column numbers.
class DisplayListColumns : public SimulationColumnSet
{
public:
    struct Column
    {
        QString name;
        QString secondName;
    };

    // The text is not owned and must outlive the set; the displayed list is built from it at once.
    DisplayListColumns(QVector<Column> columns, QString *displayListText);

    int columnCount() const override;
    QString columnName(int column) const override;
    bool isDisplayed(int column) const override;
    void clearDisplayed(int column) override;
    QList<int> displayedColumns() const override;
    int indexOf(const QString &name) const override;
    QString *displayList() override;
    // Reads every "|"-separated part as a decimal column number; parts that name no column are
    // skipped, and a number given twice shows its column twice. Columns not listed lose their mark.
    void applyDisplayList() override;

private:
    QVector<Column> m_columns;
    QVector<bool> m_displayed;
    QList<int> m_displayedList;
    QString *m_text;
};
