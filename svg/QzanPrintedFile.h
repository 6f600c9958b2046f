#pragma once

#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

class QzanCommitPath;

// What a printer writes into a file (a PDF file of its own, or the file the print dialog chose) goes
// through the file commit (QzanCommitPath): while this lives the printer prints into a file the
// commit gives it, and commit() puts the file in place once the printing ended. A file the user may
// not write is refused before anything is printed. On a printer (no file) nothing changes. The printer
// gets its file name and format back when this goes; a file not committed leaves the old one as it was.
class QzanPrintedFile
{
public:
    // The file the printer is to write, or, empty, the one its print dialog chose.
    explicit QzanPrintedFile(QPrinter &printer, const QString &path = QString());
    ~QzanPrintedFile();
    QzanPrintedFile(const QzanPrintedFile &) = delete;
    QzanPrintedFile &operator=(const QzanPrintedFile &) = delete;

    // False when the file is refused (errorText() names it and says why); true on a printer.
    bool isReady() const { return m_errorText.isEmpty(); }
    // Puts the printed file in place; false, with the error, when that failed.
    bool commit();
    QString errorText() const { return m_errorText; }
    // The file printed into; empty on a printer.
    QString fileName() const { return m_path; }

private:
    QPrinter &m_printer;
    QString m_path;
    QString m_chosenName;
    QPrinter::OutputFormat m_chosenFormat;
    std::unique_ptr<QzanCommitPath> m_output;
    QString m_errorText;
};

// Prints with the paint function through the printer's file commit (QzanPrintedFile); false, with the
// error when the file was refused or not written (else left empty), when it did not print.
bool printThroughCommit(QPrinter &printer, const std::function<bool()> &paint, QString *error = nullptr);

// The text of a print that failed, followed by the error of its file when there is one.
QString printFailureText(const QString &text, const QString &error);
