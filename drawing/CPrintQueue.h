#pragma once

#include <QString>

#include <memory>
#include <vector>

class CRocketPart;
class CSimulation;
class CSimulationTable;
class QPrinter;
class QWidget;

// One piece of a print run: a drawing, a template, a report or a graph.
class CPrintJob
{
public:
    virtual ~CPrintJob();
};

// The rocket drawn with a number of stages in a view (0 side, 1 base, 3 top).
class CPrintJob_Drawing : public CPrintJob
{
public:
    CPrintJob_Drawing(int stageCount, int view) : m_stageCount(stageCount), m_view(view) {}
    int stageCount() const { return m_stageCount; }
    int view() const { return m_view; }

private:
    int m_stageCount;
    int m_view;
};

// The cut-out template of a part (a body tube's is its placement guide); the part is the design's.
class CPrintJob_Template : public CPrintJob
{
public:
    explicit CPrintJob_Template(CRocketPart *part) : m_part(part) {}
    CRocketPart *part() const { return m_part; }

private:
    CRocketPart *m_part;
};

// The parts list of the rocket.
class CPrintJob_PartsList : public CPrintJob
{
};

// The summary of the simulations of a table.
class CPrintJob_SimSummary : public CPrintJob
{
public:
    explicit CPrintJob_SimSummary(CSimulationTable *table) : m_table(table) {}
    CSimulationTable *table() const { return m_table; }

private:
    CSimulationTable *m_table;
};

// The details report of one simulation.
class CPrintJob_SimDetails : public CPrintJob
{
public:
    explicit CPrintJob_SimDetails(CSimulation *simulation) : m_simulation(simulation) {}
    CSimulation *simulation() const { return m_simulation; }

private:
    CSimulation *m_simulation;
};

// The flight graph of one simulation.
class CPrintJob_SimGraph : public CPrintJob
{
public:
    explicit CPrintJob_SimGraph(CSimulation *simulation) : m_simulation(simulation) {}
    CSimulation *simulation() const { return m_simulation; }

private:
    CSimulation *m_simulation;
};

// The jobs of one print run, in order, printed on one printer. The queue owns its jobs; the
// printer, parts, simulations and tables they name belong to others.
class CPrintQueue
{
public:
    explicit CPrintQueue(QPrinter *printer);
    virtual ~CPrintQueue();

    CPrintQueue(const CPrintQueue &) = delete;
    CPrintQueue &operator=(const CPrintQueue &) = delete;

    QPrinter *printer() const { return m_printer; }
    void addJob(std::unique_ptr<CPrintJob> job);
    int jobCount() const { return int(m_jobs.size()); }
    const CPrintJob &job(int index) const { return *m_jobs.at(size_t(index)); }

    // Prints the jobs; false when the pages could not be printed. The pages of the jobs are not
    // laid out yet, so nothing is printed.
    virtual bool print(QWidget *parent);

private:
    QPrinter *m_printer;
    std::vector<std::unique_ptr<CPrintJob>> m_jobs;
};
