/*
 * Tests each motor of a collection against stored criteria and builds the lists for choosing one.
 * The setters only store their values unless applyNow is set, so several criteria can change
 * before a single rebuild. apply then runs both tests on every motor, and a motor must pass both.
 */
#include "motors/CEngineFilter.h"

#include <cmath>

#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"

#include <QSet>

CEngineFilter::CEngineFilter(CEngineDatabase *collection) : m_collection(collection)
{
}

void CEngineFilter::setDiameter(double diameterMm, int mode, bool applyNow)
{
    m_diameterMm = diameterMm;
    m_diameterMode = mode;
    if (applyNow)
        apply();
}

void CEngineFilter::setManufacturer(const QString &manufacturer, bool exact, bool applyNow)
{
    m_manufacturer = manufacturer;
    m_exactManufacturer = exact;
    if (applyNow)
        apply();
}

void CEngineFilter::setCodeText(const QString &codePart, bool applyNow)
{
    m_codePart = codePart;
    if (applyNow)
        apply();
}

void CEngineFilter::setType(int motorType, bool applyNow)
{
    m_motorType = motorType;
    if (applyNow)
        apply();
}

bool CEngineFilter::diameterPasses(const CEngine &engine) const
{
    // Diameters converted from inches (0.944882 in = 24.0000028 mm) still match their metric size.
    constexpr double toleranceMm = 0.01;
    if (m_diameterMode == AnyDiameter || m_diameterMm == 0)
        return true;
    // The tolerance works both ways here: for 24 mm, 24.0000028 passes, while 23.98 and 24.02
    // fail.
    if (m_diameterMode == EqualDiameter)
        return std::abs(engine.diameterIn() - m_diameterMm) <= toleranceMm;
    if (m_diameterMode == NotLarger)
        return engine.diameterIn() <= m_diameterMm + toleranceMm;
    return true;
}

bool CEngineFilter::otherTestsPass(const CEngine &engine) const
{
    // Needs a collection once a manufacturer is set; apply returns early without one.
    if (!m_manufacturer.isEmpty()
        && !m_collection->manufacturers().vendorsMatch(engine.manufacturer(), m_manufacturer, m_exactManufacturer))
        return false;
    // The type starts at 1, so a new filter is already limited to that type until setType(0).
    if (m_motorType != 0 && engine.typeValue() != m_motorType)
        return false;
    // An empty part is contained in every code and so filters nothing.
    return engine.code().contains(m_codePart.toUpper());
}

void CEngineFilter::apply()
{
    m_matches.clear();
    m_manufacturerNames.clear();
    m_codes.clear();
    if (!m_collection)
        return;
    m_manufacturerNames.append(QStringLiteral("All"));
    // This leading entry shifts the codes by one: codes()[i + 1] belongs to matches()[i].
    m_codes.append(QStringLiteral("all"));
    QSet<QString> makers;
    for (CEngine *engine : m_collection->engines()) {
        if (diameterPasses(*engine) && otherTestsPass(*engine)) {
            m_codes.append(engine->code());
            m_matches.append(engine);
        }
        // Runs for rejected motors too, so choosing one maker leaves the others on offer. The
        // first spelling met is the one listed.
        const QString key = CEngineVendorDatabase::normalizedName(engine->manufacturer());
        if (!makers.contains(key)) {
            makers.insert(key);
            m_manufacturerNames.append(engine->manufacturer());
        }
    }
}
