/*
 * Gives the launch-condition and competition calls empty bodies, so they read and store nothing.
 */
#include "app/global/COrvexGlobal.h"

void COrvexGlobal::readLaunchConditions(const QString &site)
{
    Q_UNUSED(site)
}

void COrvexGlobal::writeLaunchConditions(const QString &site)
{
    Q_UNUSED(site)
}

void COrvexGlobal::readCompetitionSettings()
{
}

void COrvexGlobal::writeCompetitionSettings()
{
}
