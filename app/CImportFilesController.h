#pragma once

#include <QString>

class QWidget;

// Lets the user pick files anywhere and copies them into a folder of the user data folder, then
// shows a summary of what was copied. A file that is already the destination, or whose name and bytes
// the folder holds already, is left alone, and a failed copy is listed with its reason; none of them
// counts as copied. A file of the folder that has the name of a copy but other bytes stays as it is:
// the copy is kept beside it with "_2" (or the next count free) before its extension, and the summary
// names both.
class CImportFilesController
{
public:
    enum Kind : int { Plain = 0, EngineFiles = 1 };

    // Kind Plain: every text empty.
    CImportFilesController();
    virtual ~CImportFilesController();

    // Asks for the files (parent: the caller's window), copies them and shows the summary; the
    // number of files copied.
    virtual int importFiles(QWidget *parent);

    int kind() const { return m_kind; }
    QString title() const { return m_title; }
    QString fileFilter() const { return m_fileFilter; }
    // Both written with a leading "./" that stands for the user data folder.
    QString sourceFolder() const { return m_sourceFolder; }
    QString destinationFolder() const { return m_destinationFolder; }
    QString heading() const { return m_heading; }
    // The HTML summary of the last import.
    QString report() const { return m_report; }

protected:
    explicit CImportFilesController(int kind);
    // Why the file must not be imported; empty when it may. Every file may, unless a kind says otherwise.
    virtual QString rejectionReason(const QString &path) const;

private:
    int m_kind;
    QString m_title;
    QString m_fileFilter;
    QString m_sourceFolder;
    QString m_destinationFolder;
    QString m_heading;
    QString m_report;
};
