#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CRocket;
class CRocketPart;
class CSimulation;
class CSimulationTable;
class QPrinter;
class QWidget;
class QzanPrintedFile;

// What the jobs of one print run share: the printer, the design, the PDF files' folder and the
// names already given, and the step that makes a simulation's samples exist.
struct CPrintContext
{
    QPrinter *printer = nullptr;
    CRocket *rocket = nullptr;
    // Every job writes a PDF file of its own into the folder.
    bool toPdfFiles = false;
    QString pdfFolder;
    // The file the print dialog chose; the jobs after the first write numbered files beside it.
    QString printFile;
    int jobIndex = 0;
    QSet<QString> usedNames;
    // Files already on disk are kept: a document that would replace one gets a numbered name.
    bool keepExistingFiles = false;
    std::function<bool(CSimulation *)> ensureSimulationData;

    // The file of the job's document, taking its name: with PDF files the safe and unique name in
    // the folder, printing to a file a numbered file after the first; empty on a printer.
    QString outputPath(const QString &documentName);
    // The job's file is the one the print dialog chose (the user's choice, replaced as asked there).
    bool isChosenFile() const { return !toPdfFiles && jobIndex == 0; }
    // Points the printer at the job's file (outputPath) through the file commit (output); false,
    // printing nothing, when the file is refused. On a printer nothing changes.
    bool setOutput(const QString &documentName);
    // The job's file while the job prints it, committed by the queue.
    std::shared_ptr<QzanPrintedFile> output;
};

// One piece of a print run: a drawing, a template, a report or a graph.
class CPrintJob
{
public:
    virtual ~CPrintJob();
    // Prints the document on the context's printer; false when it could not be printed.
    virtual bool print(CPrintContext &context) const = 0;
    // The document's name, the PDF file's without ".pdf".
    virtual QString documentName(const CPrintContext &context) const = 0;
};

// The rocket drawn with a number of stages in a view (0 side, 1 base, 3 top).
class CPrintJob_Drawing : public CPrintJob
{
public:
    CPrintJob_Drawing(int stageCount, int view) : m_stageCount(stageCount), m_view(view) {}
    int stageCount() const { return m_stageCount; }
    int view() const { return m_view; }
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;

private:
    int m_stageCount;
    int m_view;
};

// The cut-out template of a part (a body tube's is its wrap with the placement marks), printed as
// the part's template or as the placement guide of a tube; the part is the design's.
class CPrintJob_Template : public CPrintJob
{
public:
    enum Use
    {
        Template,
        PlacementGuide
    };
    explicit CPrintJob_Template(CRocketPart *part, Use use = Template) : m_part(part), m_use(use) {}
    CRocketPart *part() const { return m_part; }
    Use use() const { return m_use; }
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;

private:
    CRocketPart *m_part;
    Use m_use;
};

// A report printed from its HTML text.
class CPrintJob_Text : public CPrintJob
{
protected:
    static bool printHtml(CPrintContext &context, const QString &html);
};

// The parts list of the rocket.
class CPrintJob_PartsList : public CPrintJob_Text
{
public:
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;
};

// The summary of the simulations of a table, in landscape.
class CPrintJob_SimSummary : public CPrintJob_Text
{
public:
    explicit CPrintJob_SimSummary(CSimulationTable *table) : m_table(table) {}
    CSimulationTable *table() const { return m_table; }
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;

private:
    CSimulationTable *m_table;
};

// The details report of one simulation.
class CPrintJob_SimDetails : public CPrintJob_Text
{
public:
    // The number is the one the simulation table shows for the simulation.
    CPrintJob_SimDetails(CSimulation *simulation, int number) : m_simulation(simulation), m_number(number) {}
    CSimulation *simulation() const { return m_simulation; }
    int number() const { return m_number; }
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;

private:
    CSimulation *m_simulation;
    int m_number;
};

// The flight graph of one simulation: its samples, flown first only when it has none.
class CPrintJob_SimGraph : public CPrintJob
{
public:
    // The number is the one the simulation table shows for the simulation.
    CPrintJob_SimGraph(CSimulation *simulation, int number) : m_simulation(simulation), m_number(number) {}
    CSimulation *simulation() const { return m_simulation; }
    int number() const { return m_number; }
    bool print(CPrintContext &context) const override;
    QString documentName(const CPrintContext &context) const override;

private:
    CSimulation *m_simulation;
    int m_number;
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
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    void setSimulationDataSource(std::function<bool(CSimulation *)> ensure) { m_ensureData = std::move(ensure); }
    void addJob(std::unique_ptr<CPrintJob> job);
    int jobCount() const { return int(m_jobs.size()); }
    const CPrintJob &job(int index) const { return *m_jobs.at(size_t(index)); }

    // Asks for the printer set-up (and with PDF files for their folder), then prints the jobs one
    // after the other under a progress dialog whose "Abort printing" stops before the next job.
    // A job that could not be printed is reported and the run goes on. False when the run was
    // cancelled before its first job.
    virtual bool print(QWidget *parent);

private:
    bool printJob(const CPrintJob &job, CPrintContext &context, QWidget *parent);
    // Asks before files of the run would replace files on disk: false when the run is cancelled;
    // the answer may keep the files on disk.
    bool askToReplaceFiles(CPrintContext &context, QWidget *parent) const;

    QPrinter *m_printer;
    CRocket *m_rocket = nullptr;
    std::function<bool(CSimulation *)> m_ensureData;
    std::vector<std::unique_ptr<CPrintJob>> m_jobs;
};
