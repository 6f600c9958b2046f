#pragma once

#include "ui_CTextReport.h"

#include <QDialog>
#include <QWidget>

// The report viewer's dialog: one text page with the Export..., Print... and OK buttons.
class CTextReport : public QDialog, public Ui_CTextReport_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are kept for callers that pass them; only the parent and the
    // flags reach the dialog.
    CTextReport(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = {});
};

// Shows one report in a modal viewer that prints it and saves it as HTML: created for one report,
// filled, run and deleted. A QWidget that is never shown; it owns the dialog.
class CTextReportController : public QWidget
{
    Q_OBJECT
public:
    CTextReportController(QWidget *parent, const char *name, bool modal);
    ~CTextReportController() override;

    // The text of the text page, shown as written (markup too).
    void setReportText(const QString &text);
    // An HTML report, always shown as HTML.
    void setReportHtml(const QString &html);
    // Runs the dialog modally; its result.
    int exec();

    CTextReport *dialog; // owned; callers may set its title

public slots:
    // Prints the shown report on the printer the user chooses, with half-inch margins.
    void print();
    // Saves the shown report as an HTML file the user names; the folder is remembered.
    void saveReport();
};
