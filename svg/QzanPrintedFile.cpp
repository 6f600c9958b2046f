/*
 * Redirects a printer's file output into a QzanCommitPath for the lifetime of one object and puts
 * the file in place on commit. printThroughCommit runs opening, painting and committing in that
 * order and stops at the first step that fails. The error text doubles as the state: while it is
 * empty the object counts as ready.
 */
#include "svg/QzanPrintedFile.h"

#include "foundation/FileCommit.h"

#include <QCoreApplication>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("QzanPrintedFile", text);
}

} // namespace

QzanPrintedFile::QzanPrintedFile(QPrinter &printer, const QString &path)
    : m_printer(printer)
    , m_path(path.isEmpty() ? printer.outputFileName() : path)
    , m_chosenName(printer.outputFileName())
    , m_chosenFormat(printer.outputFormat())
{
    if (m_path.isEmpty())
        return;
    m_output = std::make_unique<QzanCommitPath>(m_path);
    if (!m_output->open()) {
        m_errorText = translated("The file %1 is not written: %2").arg(m_path, m_output->errorString());
        m_output.reset();
        return;
    }
    m_printer.setOutputFileName(m_output->writerFileName());
}

QzanPrintedFile::~QzanPrintedFile()
{
    m_printer.setOutputFileName(m_chosenName);
    // The format goes back after the name, because QPrinter::setOutputFileName can itself change
    // the format, as it does for a name ending in .pdf.
    m_printer.setOutputFormat(m_chosenFormat);
}

bool QzanPrintedFile::commit()
{
    // A refused file has no m_output either, so without this check it would pass below as a print
    // on a device.
    if (!isReady())
        return false;
    if (!m_output || m_output->commit())
        return true;
    m_errorText = translated("The file %1 could not be written: %2").arg(m_path, m_output->errorString());
    return false;
}

bool printThroughCommit(QPrinter &printer, const std::function<bool()> &paint, QString *error)
{
    QzanPrintedFile output(printer);
    const bool printed = output.isReady() && paint() && output.commit();
    if (error)
        *error = output.errorText();
    return printed;
}

QString printFailureText(const QString &text, const QString &error)
{
    return error.isEmpty() ? text : text + QLatin1Char('\n') + error;
}
