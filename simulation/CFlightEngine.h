#pragma once

#include <QObject>
#include <QVector>

#include <functional>

class CSimulation;

// A flight of a series that could not be flown to its end: one of its bodies ran out of mass, or the
// time step was far too long for the drag on it or for its rotation, or a step gave it energy that
// its thrust and weight cannot give. The series flies on; the flight's landing points are those it
// reached.
struct FailedFlight
{
    enum Cause { RanOutOfMass, StepTooLongForDrag, StepTooLongForRotation, GainedEnergy };

    int runIndex = 0;       // 0 the nominal flight
    int stageIndex = 2;     // of the body: 0 the first stage, 1 the second, 2 the sustainer
    bool separated = false; // the body was a spent stage that had separated
    Cause cause = RanOutOfMass;
};

// The flight engine as the simulation sees it: bound to one simulation, it flies a series of
// flights (flight 0 nominal, the others perturbed) and reports progress through its signals.
// The engine library supplies the implementation through setFactory; the simulation creates one
// on first need and keeps it for later runs.
class CFlightEngine : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<CFlightEngine *()>;

    explicit CFlightEngine(QObject *parent = nullptr);
    ~CFlightEngine() override;

    // The factory of the engines that new simulations get; an empty one makes none.
    static void setFactory(Factory factory);
    // A new engine from the factory, owned by the caller; null when none is set.
    static CFlightEngine *create();

    // Binds the simulation (and, through its run context, its rocket and motors) for the next run.
    virtual void setSimulation(CSimulation *simulation) = 0;
    // Flies count flights of the bound simulation; returns 0, or a run result code when an output
    // file failed or a flight failed (failedFlights).
    virtual int run(int count) = 0;
    // The flights of the last series that failed, at most maxFailedFlights of them (the first), and
    // how many failed in all.
    static constexpr int maxFailedFlights = 10;
    virtual QVector<FailedFlight> failedFlights() const { return {}; }
    virtual int failedFlightCount() const { return 0; }
    // Forgets the binding so that the engine can be bound afresh.
    virtual void reset() = 0;
    virtual void setCancelled(bool cancelled) = 0;
    virtual bool isCancelled() const = 0;
    // The flights of a run fly on a worker thread while the caller's event loop runs: the progress
    // signals then arrive from that thread, and the writes into the simulation and its design are
    // made on the caller's thread when the flights have ended. Off by default.
    virtual void setEventsFlowWhileFlying(bool flowing) { Q_UNUSED(flowing) }

    // What a pod flight reads of its parent's engine while the parent flies.
    virtual int bodyCount() const = 0;
    virtual int currentBody() const = 0;
    // Takes over the parent's flight at this moment: the parent's current body becomes body 0 of
    // this engine, in flight and not separated, with the parent's flight time, last altitude and
    // the apogee passed, in the conditions of the parent's flight (site, ground, air, wind).
    virtual void continueFlightFrom(const CFlightEngine &parent) = 0;

public slots:
    void cancelSimulation() { setCancelled(true); }

signals:
    void simProgress(int nState);
    void simProgressCounters(double dTime, double dVelocity, double dAltitude, double dRange);
    void simProgressRunsCompleted(int n);
};
