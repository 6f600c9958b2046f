/*
 * Works out when the next motor update falls due by adding the period of a frequency code to a
 * date. The period is added to the last update for the days left, and to today for the next check
 * text.
 */
#include "appstate/EngineUpdateSchedule.h"

#include <iterator>

namespace {

struct Period
{
    int days;
    int months;
    int years;
};

// The periods of the frequency codes 0 to 5.
const Period kPeriods[] = {
    {1, 0, 0}, {7, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 6, 0}, {0, 0, 1},
};

QDate advanced(const QDate &date, const Period &period)
{
    // Adding months keeps to the length of the target month: January 31 plus one month gives the
    // last day of February.
    return date.addDays(period.days).addMonths(period.months).addYears(period.years);
}

} // namespace

EngineUpdateSchedule engineUpdateSchedule(const QDate &lastUpdate, int frequencyCode, const QDate &today)
{
    EngineUpdateSchedule schedule;
    // The default schedule is not periodic, so isDue is true for an unknown code.
    if (frequencyCode < 0 || frequencyCode >= int(std::size(kPeriods)))
        return schedule;
    const Period &period = kPeriods[frequencyCode];
    schedule.periodic = true;
    const QDate due = advanced(lastUpdate, period);
    // With a last update on March 1, code 1 and today March 6, the due date is March 8 and 2 days
    // are left. An overdue date gives a negative count, and an invalid one 0, which also counts as
    // due.
    schedule.daysLeft = due.isValid() ? int(today.daysTo(due)) : 0;
    schedule.nextCheckText = advanced(today, period).toString(QStringLiteral("MM-dd-yyyy"));
    return schedule;
}
