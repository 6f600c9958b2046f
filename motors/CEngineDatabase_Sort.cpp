/*
 * Orders the motors of a collection by one or two of their elements. The keys and the direction
 * live in members that sort stores and that sortEngines and inSortOrder read. sortEngines
 * rearranges the motor pointers by asking inSortOrder about pairs, which compares one element at a
 * time through compareElements. replaceManufacturer stands apart: it renames without sorting
 * again.
 */
#include "motors/CEngineDatabase.h"

#include "foundation/QzanElementTable.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

// Sorting the motors of a collection and renaming their manufacturer.

namespace {

template <typename T>
int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The order of two motors by one element; codes by their sort text when asked.
int compareElements(CEngine &a, CEngine &b, int element, bool codeBySortKey)
{
    if (element == CEngine::Code && codeBySortKey)
        return compareValues(CEngineDatabase::motorCodeSortKey(a.code()),
                             CEngineDatabase::motorCodeSortKey(b.code()));
    if (element == CEngine::Type)
        return compareValues(a.typeValue(), b.typeValue());
    return CEngineDatabase::compareElementValues(a.elementAddress(element), b.elementAddress(element),
                                                 a.elementType(element));
}

} // namespace

int CEngineDatabase::compareElementValues(const void *a, const void *b, int kind)
{
    // A missing value counts as a tie, as does a kind not listed below; for the first key this
    // leaves the decision to the second.
    if (!a || !b)
        return 0;
    switch (kind) {
    case QzanValueType::Text:
        // QString::compare promises only the sign of its result, so comparing that with 0 brings
        // it to -1, 0 or 1.
        return compareValues(QString::compare(*static_cast<const QString *>(a), *static_cast<const QString *>(b),
                                              Qt::CaseSensitive),
                             0);
    case QzanValueType::Integer:
        return compareValues(*static_cast<const int32_t *>(a), *static_cast<const int32_t *>(b));
    case QzanValueType::Acceleration:
    case QzanValueType::Distance:
    case QzanValueType::Angle:
    case QzanValueType::Density:
    case QzanValueType::Length:
    case QzanValueType::Number:
    case QzanValueType::Force:
    case QzanValueType::Humidity:
    case QzanValueType::Mass:
    case QzanValueType::Pressure:
    case QzanValueType::MotorTime:
    case QzanValueType::Velocity:
        // Unordered values (NaN) count as equal.
        return compareValues(*static_cast<const double *>(a), *static_cast<const double *>(b));
    default:
        return 0;
    }
}

QString CEngineDatabase::motorCodeSortKey(const QString &fullCode)
{
    // A maker's prefix ("TW-" of "TW-C6R") is no part of the class.
    static const QRegularExpression makersPrefix(QStringLiteral("^[A-Za-z]+-(?=1/[24][A-Za-z]|[A-Za-z][0-9])"));
    const QString code = QString(fullCode).remove(makersPrefix);
    QString fraction = QStringLiteral("1.00");
    QString rest = code;
    if (code.contains(QLatin1String("1/2"))) {
        fraction = QStringLiteral("0.50");
        rest = code.mid(3);
    } else if (code.contains(QLatin1String("1/4"))) {
        fraction = QStringLiteral("0.25");
        rest = code.mid(3);
    }
    const QString letter = rest.left(1);
    rest = rest.mid(1);
    // The zeros line up plain numbers: C6 gives "1.00C00000006" and comes before C11,
    // "1.00C00000011", which unpadded text would reverse. 1/2A3 gives "0.50A00000003". A rest
    // longer than eight characters stays whole.
    return fraction + letter + QString(std::max(0, 8 - int(rest.size())), QLatin1Char('0')) + rest;
}

bool CEngineDatabase::inSortOrder(CEngine &a, CEngine &b) const
{
    const int first = compareElements(a, b, primarySortKey, true);
    if (first != 0)
        return sortAscending ? first < 0 : first > 0;
    if (secondarySortKey == -1)
        return true;
    const int second = compareElements(a, b, secondarySortKey, false);
    // A full tie counts as in order in both directions, so the sort does not swap equal motors
    // when it compares them.
    return sortAscending ? second <= 0 : second >= 0;
}

bool CEngineDatabase::sort(int primaryKey, int secondaryKey, bool ascending)
{
    // sortEngines reads these members, so they are set before the call, and they stay set when it
    // returns false.
    primarySortKey = primaryKey;
    secondarySortKey = secondaryKey;
    sortAscending = ascending;
    return sortEngines();
}

bool CEngineDatabase::sortEngines()
{
    if (primarySortKey == -1 || m_engines.isEmpty())
        return false;
    // A shell sort with halving gaps over the motor pointers; no motor is copied.
    std::vector<CEngine *> v(m_engines.begin(), m_engines.end());
    const int n = static_cast<int>(v.size());
    // For 5 motors the gaps are 2 and 1; the last pass compares neighbours and completes the
    // order. Within a pass the motors gap apart before j + gap are already in order, so the walk
    // back may stop at the first ordered pair.
    for (int gap = n / 2; gap >= 1; gap /= 2) {
        for (int j = 0; j + gap < n; ++j) {
            for (int i = j; i >= 0 && !inSortOrder(*v[i], *v[i + gap]); i -= gap)
                std::swap(v[i], v[i + gap]);
        }
    }
    m_engines = QList<CEngine *>(v.begin(), v.end());
    return true;
}

int CEngineDatabase::replaceManufacturer(const QString &name)
{
    if (name.isEmpty())
        return 0;
    int changed = 0;
    for (CEngine *engine : qAsConst(m_engines)) {
        // Compared before the name is set, as afterwards every motor would seem unchanged.
        changed += engine->manufacturer() == name ? 0 : 1;
        engine->setManufacturer(name);
    }
    return changed;
}
