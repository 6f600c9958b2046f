#pragma once

#include <QString>
#include <QWidget>

class SimulationDefinition;

// The common part of the simulation set-up controllers: the definition being edited, how the user
// left the dialog and the comments. Never shown.
class CSimulationPrepBase : public QWidget
{
    Q_OBJECT
public:
    CSimulationPrepBase();

    // Runs the set-up for the definition; 1 when the user accepted it. The base does nothing.
    virtual int exec(SimulationDefinition *definition, const QString &comments);

    SimulationDefinition *definition = nullptr;
    bool launchRequested = false;
    bool flightProfileRequested = false;
    // Set by the caller while an existing simulation is edited: OK is then disabled.
    bool editingExisting = false;
    QString comments;
};
