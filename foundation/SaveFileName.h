#pragma once

#include <QString>

#include <functional>

class QObject;

// The file a writer saves to, chosen with the save dialog of the prompt service. The dialog asks
// about replacing the name typed into it; a writer that then gives that name its suffix (or its
// format's suffix in place of the one typed) names a file the dialog never asked about. Every save
// dialog is shown here, and the writer's final name is asked about before a file of that name is
// replaced.
struct SaveFileDialog
{
    QString caption;
    QString start;         // the folder, or the path proposed
    QString filters;       // ";;"-separated
    QString questionTitle; // of the replace question
};

enum class ReplaceQuestion {
    WhenRenamed, // the dialog asked about its answer: ask only of another final name
    WhenExists,  // ask of every final name a file holds
};

// The writer's final name for the dialog's answer and the filter chosen in it.
using FinalSaveName = std::function<QString(const QString &answer, const QString &filter)>;

// True when no file has the path, or the user answers Yes to "Replace file:\n%1" (Yes, No and
// Cancel, No by default).
bool mayReplaceFile(QObject *parent, const QString &title, const QString &path);

// Shows the dialog (selectedFilter: the filter shown first, then the one chosen) and makes the final
// name of its answer; asks about replacing a file of that name as the question says. The final
// name, or an empty text when the dialog was cancelled or the file is kept.
QString chooseSaveFileName(QObject *parent, const SaveFileDialog &dialog, QString &selectedFilter,
                           const FinalSaveName &finalName, ReplaceQuestion question);

// The answer as the writer takes it.
QString unchangedSaveName(const QString &answer, const QString &filter);
