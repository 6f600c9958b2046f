/*
 * Warns of refused parts, filling in both texts with one arg call, so a "%2" inside notTaken stays
 * as written.
 */
#include "design/IncomingParts.h"

#include "foundation/QzanPromptService.h"

#include <QWidget>

void refuseIncomingParts(QWidget *parent, const QString &title, const QString &notTaken, const QString &reason)
{
    QzanPromptService::current()->message(parent, QzanPromptService::Warning, title,
                                          QStringLiteral("%1\n%2").arg(notTaken, reason));
}
