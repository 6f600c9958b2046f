#pragma once

#include <QDate>
#include <QString>

// When the automatic motor update is due. Frequency codes ("aeu_tcoAutoEngineUpdateFrequency"):
// 0 one day, 1 seven days, 2 one month, 3 three months, 4 six months, 5 one year; any other code has
// no period and the update runs at every call.
struct EngineUpdateSchedule
{
    // Whether the code has a period; without one the update is always due.
    bool periodic = false;
    // Days from today to the last update date plus the period (0 when the last date is invalid).
    int daysLeft = 0;
    // Today plus the period as "MM-dd-yyyy"; empty without a period.
    QString nextCheckText;

    bool isDue() const { return !periodic || daysLeft < 1; }
};

EngineUpdateSchedule engineUpdateSchedule(const QDate &lastUpdate, int frequencyCode, const QDate &today);
