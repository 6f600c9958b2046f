/*
 * Shows a report in a dialog and lets the user print it or save it as HTML. The controller creates
 * the dialog, connects its buttons and deletes it; callers set the text or HTML first and then
 * call exec(). Printing and saving both read what the reportText widget holds at that moment, so
 * nothing else stores the report. Printing lays out a copy of the document for the printer, while
 * saving writes through a commit file and remembers the chosen folder for the next time.
 */
#include "results/CTextReportController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanPromptService.h"
#include "foundation/SaveFileName.h"
#include "svg/QzanPrintedFile.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

const char *const kUiSection = "UI";
// Written by saveReport and read back by lastReportFolder.
const char *const kLastFolderKey = "LastReportSaveAsPath";

// The folder, or the nearest folder above it that is there: the save dialog takes the last name of a
// path that is not there for the name of the file.
QString existingFolder(QString folder)
{
    // With only "/a" present, "/a/b/c" becomes "/a/b" and then "/a". The parent of a root is the
    // root itself, which the comparison catches so that the loop ends.
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).path();
        if (above == folder)
            break;
        folder = above;
    }
    return folder;
}

// The last folder a report was saved to, else the designs folder of the installation.
QString lastReportFolder()
{
    QString folder;
    if (theOrvexGlobal && theOrvexGlobal->settings())
        theOrvexGlobal->settings()->getString(kUiSection, kLastFolderKey, QString(), folder);
    // Covers both a first use with nothing stored and a run without settings.
    if (folder.isEmpty()) {
        folder = QStringLiteral("./") + OrvexFolder::Designs;
        if (theOrvexGlobal)
            theOrvexGlobal->resolveRootPath(folder);
    }
    return existingFolder(folder);
}

// ".html" for a file name without a dot, "html" after a final dot; folders do not count.
QString withHtmlExtension(const QString &path)
{
    // Only the last path component is tested: "/v1.2/report" still gets ".html", while
    // "report.txt" stays as typed.
    const QString name = QFileInfo(path).fileName();
    if (!name.contains(QLatin1Char('.')))
        return path + QLatin1String(".html");
    if (name.endsWith(QLatin1Char('.')))
        return path + QLatin1String("html");
    return path;
}

// Paints the document page by page inside the printer's margins; false when the printer cannot be
// painted on.
bool printDocument(const QTextDocument &source, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A clone, because the paint device and page size set below would otherwise change the layout
    // of the document on screen.
    const std::unique_ptr<QTextDocument> document(source.clone());
    document->documentLayout()->setPaintDevice(&printer);
    // Full-page mode: the painter's origin is the paper's corner, the margins are ours to keep.
    const QRectF page =
        printer.paperRect(QPrinter::DevicePixel).marginsRemoved(printer.pageLayout().marginsPixels(printer.resolution()));
    document->setPageSize(page.size());
    // Counted only after the paint device and page size are set, since both decide where the pages
    // break.
    const int pages = document->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        // Page i starts at i times the page height in the document, so it is shifted up by that
        // much. With a height of 1000 and a top margin of 50, page 2 moves by -1950 and its first
        // line, at 2000, lands at 50. The save and restore around it keep the shifts from adding
        // up.
        painter.translate(page.left(), page.top() - i * page.height());
        document->drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    return painter.end();
}

} // namespace

CTextReport::CTextReport(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    Q_UNUSED(name)
    Q_UNUSED(modal)
    setupUi(this);
}

CTextReportController::CTextReportController(QWidget *parent, const char *name, bool modal)
    : dialog(new CTextReport(parent, name, modal))
{
    connect(dialog->buttonOk, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(dialog->printButton, &QPushButton::clicked, this, &CTextReportController::print);
    connect(dialog->exportButton, &QPushButton::clicked, this, &CTextReportController::saveReport);
}

CTextReportController::~CTextReportController()
{
    delete dialog;
}

void CTextReportController::setReportText(const QString &text)
{
    // Page 0 of the stack holds the report; print() does nothing while another page is showing.
    dialog->stackedWidget->setCurrentIndex(0);
    dialog->reportText->setPlainText(text);
}

void CTextReportController::setReportHtml(const QString &html)
{
    dialog->stackedWidget->setCurrentIndex(0);
    dialog->reportText->setHtml(html);
}

int CTextReportController::exec()
{
    // Blocks until the dialog closes; the OK button ends it with QDialog::Accepted.
    return dialog->exec();
}

void CTextReportController::print()
{
    if (dialog->stackedWidget->currentIndex() != 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // printDocument reads the margins back from the printer and takes them off the paper itself;
    // at 1200 dpi half an inch is 600 pixels.
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    QzanPromptService *prompts = QzanPromptService::current();
    if (!prompts->printSetup(dialog, &printer, tr("Print")))
        return;
    QString error;
    // The painting runs as a callback inside printThroughCommit, and its false result is how a
    // printer that cannot be painted on is reported.
    if (!printThroughCommit(printer, [&] { return printDocument(*dialog->reportText->document(), printer); }, &error))
        prompts->message(dialog, QzanPromptService::Warning, tr("Orvex"),
                         printFailureText(tr("The report could not be printed."), error));
}

void CTextReportController::saveReport()
{
    QzanPromptService *prompts = QzanPromptService::current();
    QString filter;
    const QString fileName = chooseSaveFileName(
        dialog, {tr("Save"), lastReportFolder(), tr("Report (*.html)"), tr("Orvex")}, filter,
        [](const QString &answer, const QString &) { return withHtmlExtension(answer); }, ReplaceQuestion::WhenExists);
    if (fileName.isEmpty())
        return;
    // "/a/b/r.html" stores "/a/b". The folder is stored before the file is opened, so it is
    // remembered even when writing fails.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && theOrvexGlobal && theOrvexGlobal->settings())
        theOrvexGlobal->settings()->setString(kUiSection, kLastFolderKey, fileName.left(slash));

    QzanCommitFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        prompts->message(dialog, QzanPromptService::Warning, tr("Orvex"),
                         tr("Cannot open report file: %1\nReason for failure: %2 ").arg(fileName, file.errorString()));
        return;
    }
    QString reason;
    // The commit runs only after the whole text was written, so a partial report is never
    // committed; whichever step fails supplies the reason.
    if (!writeWhole(file, dialog->reportText->toHtml().toUtf8(), &reason) || !commitSaveFile(file, &reason))
        prompts->message(dialog, QzanPromptService::Warning, tr("Orvex"),
                         tr("Cannot write the report file: %1\nReason for failure: %2 ").arg(fileName, reason));
}
