#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CRocket;

// The column set of a table that lists simulations, as the preferences edit it: the full list of
// columns, the displayed ones in display order, and the settings text of column numbers joined by
// "|" from which the set builds its displayed list.
class SimulationColumnSet
{
public:
    virtual ~SimulationColumnSet();

    // Size of the full list.
    virtual int columnCount() const = 0;
    // The name the preferences list a column under; empty outside the full list.
    virtual QString columnName(int column) const = 0;
    // Whether the column carries the displayed mark.
    virtual bool isDisplayed(int column) const = 0;
    virtual void clearDisplayed(int column) = 0;
    // Full-list numbers of the displayed columns, in display order.
    virtual QList<int> displayedColumns() const = 0;
    // The first column whose name or second name equals the text; -1 when none does.
    virtual int indexOf(const QString &name) const = 0;
    // The settings text that holds the set's display list.
    virtual QString *displayList() = 0;
    // Rebuilds the displayed list from the settings text.
    virtual void applyDisplayList() = 0;
};

// What the preferences controller asks of the program around it; the main controller serves it,
// tests replace it.
class ApplicationSettingsHost
{
public:
    virtual ~ApplicationSettingsHost();

    // The open design's rocket; null when there is none.
    virtual CRocket *rocket() = 0;
    // The column set of the simulation table that last had the focus; null when there is none.
    virtual SimulationColumnSet *simulationColumns() = 0;
    virtual void showHelpPage(const QString &page) = 0;
    // Leaves the event loop and starts the program anew with the files it was given.
    virtual void restartProgram() = 0;
};
