#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Outside programs the tests run to check our files: xmllint, rsvg-convert, python3 and poppler's pdfinfo,
// pdftotext and pdftoppm.
namespace orvextest {

// The path of the program. When it is not installed the current test is skipped with a message, or
// fails when the environment variable CI is set (CI installs every tool); the path is then empty and
// the caller returns at once (REQUIRE_TOOL does both).
QString requireTool(const char *name, const char *file = __builtin_FILE(), int line = __builtin_LINE());

// Runs the program with the arguments; true when it ran and exited with 0. output gets what it
// wrote on both channels.
bool runTool(const QString &path, const QStringList &arguments, QString &output);

// A word poppler's pdftotext found on a page, its box in points from the page's top left.
struct PdfWord
{
    int page = 0; // from 0
    QRectF box;
    QString text;
};

// The words of every page of the PDF file (pdftotext -bbox, a path from requireTool) and the pages'
// sizes in points; false when the tool failed.
bool pdfWords(const QString &pdftotext, const QString &file, QList<PdfWord> &words, QList<QSizeF> *pageSizes = nullptr);

// The words whose boxes overlap another word's box (by more than a hair), as "a/b" pairs.
QStringList overlappingWords(const QList<PdfWord> &words);

// The first page of the PDF file as poppler's pdftoppm (a path from requireTool) renders it at the
// resolution; a null image when it failed.
QImage pdfPageImage(const QString &pdftoppm, const QString &file, int dotsPerInch);

// Saves the image as a PNG file in the screenshots folder beside the test program.
bool saveScreenshot(const QImage &image, const QString &name);

// Empty when xmllint (a path from requireTool) accepts the file, else its complaint.
QString xmllintComplaint(const QString &xmllint, const QString &file);

} // namespace orvextest

// Declares variable as the program's path and returns from the test function when it is missing.
#define REQUIRE_TOOL(variable, name)                                                                        \
    const QString variable = orvextest::requireTool(name, __FILE__, __LINE__);                              \
    if (variable.isEmpty())                                                                                  \
    return
