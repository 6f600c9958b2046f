/*
 * Builds the two places where a help page may lie and hands them, in order of preference, to the
 * functions that find or open a page.
 */
#include "app/HelpPages.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/HelpPageFiles.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

QStringList helpPageCandidates(const QString &pageName)
{
    // Without the global object the root is empty and both paths become relative. No separator is
    // added after it, so installRoot must bring its own.
    const QString root = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
    return {QStringLiteral("%1%2/%3.htm").arg(root, OrvexFolder::HelpPages, pageName),
            QStringLiteral("%1%2/%3.htm").arg(root, OrvexFolder::HelpPagesFallback, pageName)};
}

} // namespace

QString helpPagePath(const QString &pageName)
{
    return installedHelpPage(helpPageCandidates(pageName));
}

bool openHelpPage(const QString &pageName, QWidget *messageParent)
{
    return openHelpPageFile(helpPageCandidates(pageName), messageParent,
                            QCoreApplication::translate("COrvexController", "Orvex"));
}
