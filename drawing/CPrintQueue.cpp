/*
 * Runs the queued print jobs one after another on one printer, to paper, to a chosen file or to
 * PDF files in a folder. print() first asks for the print setup, the folder and what to do with
 * files that exist. It then hands one CPrintContext to each job; the job names its document
 * through setOutput, which opens a file where one is wanted, and printJob commits that file when
 * the job succeeds. The context carries the names already used and the open file from step to
 * step.
 */
#include "drawing/CPrintQueue.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"
#include "svg/QzanPrintedFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("CPrintQueue", text);
}

// A document name that stays inside its folder.
QString safeName(QString name)
{
    // "../x" becomes "__x", and an empty name becomes "_".
    name.replace(QLatin1String(".."), QLatin1String("_"));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// The path, or the first numbered one beside it ("name-2.pdf") that names no file on disk.
QString freePath(const QString &path)
{
    // Numbers are put on the original name: with plot.pdf and plot-2.pdf on disk the result is
    // plot-3.pdf.
    const QFileInfo file(path);
    QString free = path;
    for (int n = 2; QFileInfo::exists(free); ++n)
        free = file.dir().filePath(QStringLiteral("%1-%2.%3").arg(file.completeBaseName()).arg(n).arg(file.suffix()));
    return free;
}

} // namespace

CPrintJob::~CPrintJob() = default;

// Gives an empty path when the printer itself is the target. Each call in PDF mode marks its name
// as used, so asking twice for one document gives two names: a second "Alpha_parts_list" becomes
// "Alpha_parts_list-2".
QString CPrintContext::outputPath(const QString &documentName)
{
    QString path;
    if (toPdfFiles) {
        const QString base = safeName(documentName);
        QString name = base;
        for (int n = 2; usedNames.contains(name); ++n)
            name = QStringLiteral("%1-%2").arg(base).arg(n);
        usedNames.insert(name);
        path = QDir(pdfFolder).filePath(name + QStringLiteral(".pdf"));
    } else if (!printFile.isEmpty()) {
        const QFileInfo file(printFile);
        // The first job takes the chosen name as it is; with out.pdf the third job, index 2, gets
        // out-3.pdf.
        path = jobIndex == 0 ? printFile
                             : file.dir().filePath(QStringLiteral("%1-%2.%3")
                                                       .arg(file.completeBaseName())
                                                       .arg(jobIndex + 1)
                                                       .arg(file.suffix()));
    }
    return keepExistingFiles && !isChosenFile() && !path.isEmpty() ? freePath(path) : path;
}

bool CPrintContext::setOutput(const QString &documentName)
{
    const QString path = outputPath(documentName);
    // No file is needed: the job prints straight to the printer.
    if (path.isEmpty())
        return true;
    // An earlier file not printed gives the printer its name back first.
    output.reset();
    if (toPdfFiles)
        printer->setOutputFormat(QPrinter::PdfFormat);
    output = std::make_shared<QzanPrintedFile>(*printer, path);
    return output->isReady();
}

CPrintQueue::CPrintQueue(QPrinter *printer)
    : m_printer(printer)
{
}

CPrintQueue::~CPrintQueue() = default;

void CPrintQueue::addJob(std::unique_ptr<CPrintJob> job)
{
    m_jobs.push_back(std::move(job));
}

bool CPrintQueue::print(QWidget *parent)
{
    if (!m_printer)
        return false;
    QzanPromptService *prompts = QzanPromptService::current();
    // Positions then count from the paper's edge, which the jobs' own margins rely on.
    m_printer->setFullPage(true);
    if (!prompts->printSetup(parent, m_printer, translated("Print")))
        return false;
    // The printer leaves the run as the print dialog set it.
    const QString chosenFile = m_printer->outputFileName();
    const QPrinter::OutputFormat chosenFormat = m_printer->outputFormat();
    CPrintContext context;
    context.printer = m_printer;
    context.rocket = m_rocket;
    context.ensureSimulationData = m_ensureData;
    context.toPdfFiles = theOrvexGlobal && theOrvexGlobal->option(OrvexOption::PrintPDF);
    if (context.toPdfFiles) {
        const QString start = theOrvexGlobal->userDataFolder + QStringLiteral("pdf_prints");
        makeFolder(start);
        context.pdfFolder = prompts->existingDirectory(
            parent, translated("Please select the directory to save your print documents"), start);
        if (context.pdfFolder.isEmpty())
            return false;
    } else if (!m_printer->outputFileName().isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        context.printFile = m_printer->outputFileName();
    }
    if (!askToReplaceFiles(context, parent))
        return false;
    QProgressDialog progress(translated("Printing..."), translated("Abort printing"), 0, jobCount(), parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    for (int i = 0; i < jobCount(); ++i) {
        progress.setValue(i);
        // Lets a click on Abort arrive. The run stops between jobs; one that has begun is
        // finished.
        QApplication::processEvents();
        if (progress.wasCanceled())
            break;
        context.jobIndex = i;
        // A failed job shows its own warning and the rest go on, so the final true means that the
        // run took place, not that each document was printed.
        printJob(job(i), context, parent);
    }
    progress.setValue(jobCount());
    m_printer->setOutputFormat(chosenFile.isEmpty() ? chosenFormat : QPrinter::PdfFormat);
    return true;
}

// Tries the naming on a copy of the context. Names marked as used in the real one would give each
// document of the run a needless number.
bool CPrintQueue::askToReplaceFiles(CPrintContext &context, QWidget *parent) const
{
    // The files the run would write, named as the jobs will name them.
    CPrintContext names = context;
    QStringList existing;
    for (int i = 0; i < jobCount(); ++i) {
        names.jobIndex = i;
        const QString path = names.outputPath(job(i).documentName(names));
        if (!names.isChosenFile() && !path.isEmpty() && QFileInfo::exists(path))
            existing << QDir::toNativeSeparators(path);
    }
    if (existing.isEmpty())
        return true;
    constexpr int kNamedAtMost = 10;
    QString list = QStringList(existing.mid(0, kNamedAtMost)).join(QLatin1Char('\n'));
    if (existing.size() > kNamedAtMost)
        list += QLatin1Char('\n') + translated("... and %1 more.").arg(existing.size() - kNamedAtMost);
    const int answer = QzanPromptService::current()->choice(
        parent, translated("Orvex printing"),
        translated("These files are there already:\n%1\n\nReplace them, or write the new documents beside them "
                   "under numbered names?")
            .arg(list),
        {translated("Replace"), translated("Write beside them"), translated("Cancel")}, 1, 2);
    if (answer != 0 && answer != 1)
        return false;
    // With answer 1, outputPath looks for free names during the run; with answer 0 it keeps the
    // names found here.
    context.keepExistingFiles = answer == 1;
    return true;
}

bool CPrintQueue::printJob(const CPrintJob &job, CPrintContext &context, QWidget *parent)
{
    // An earlier job may have turned the page to landscape, as the simulation list does.
    m_printer->setPageOrientation(QPageLayout::Portrait);
    const bool printed = job.print(context);
    // The job's file, written under a temporary name, takes its place only once it was printed whole.
    const std::shared_ptr<QzanPrintedFile> output = std::move(context.output);
    // The commit is tried only for a job that printed. Without a file there is nothing to commit,
    // and a job sent straight to the printer counts as done.
    if (printed && (!output || output->commit()))
        return true;
    QString text = translated("Could not print %1.").arg(job.documentName(context));
    if (output && !output->errorText().isEmpty())
        text += QLatin1Char('\n') + output->errorText();
    QzanPromptService::current()->message(parent, QzanPromptService::Warning, translated("Orvex printing"), text);
    return false;
}
