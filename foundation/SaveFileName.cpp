/*
 * Settles the name a writer saves to, asking about replacement where the dialog has not.
 * chooseSaveFileName passes the dialog's answer and filter through the caller's finalName, then
 * lets mayReplaceFile put the question; an empty result means nothing is to be saved.
 */
#include "foundation/SaveFileName.h"

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QFileInfo>

bool mayReplaceFile(QObject *parent, const QString &title, const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    return QzanPromptService::current()->question(
               parent, title, QCoreApplication::translate("QObject", "Replace file:\n%1").arg(path),
               QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel, QzanPromptService::No)
        == QzanPromptService::Yes;
}

QString chooseSaveFileName(QObject *parent, const SaveFileDialog &dialog, QString &selectedFilter,
                           const FinalSaveName &finalName, ReplaceQuestion question)
{
    const QString answer = QzanPromptService::current()->saveFileNameAndFilter(parent, dialog.caption, dialog.start,
                                                                             dialog.filters, selectedFilter);
    if (answer.isEmpty())
        return QString();
    const QString name = finalName(answer, selectedFilter);
    // With WhenRenamed, "a" made into "a.png" is asked about, while "a.png" left as typed is not.
    // With WhenExists this is false, so each name that is not empty goes to mayReplaceFile.
    const bool asked = name == answer && question == ReplaceQuestion::WhenRenamed;
    if (name.isEmpty() || (!asked && !mayReplaceFile(parent, dialog.questionTitle, name)))
        return QString();
    return name;
}

QString unchangedSaveName(const QString &answer, const QString &)
{
    return answer;
}
