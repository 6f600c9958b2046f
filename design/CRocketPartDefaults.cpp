/*
 * Keeps default values for new parts in a config file with one section per kind of part, and sizes
 * new fin sets from the body they sit on. load comes first, since it creates the file object the
 * other calls read and write. Values then travel two ways: applyDefaults copies stored values onto
 * a part and afterwards fills in missing fin geometry, while saveDefaults copies a part's values
 * into the file object in memory. Only saveSettings writes them to disk.
 */
#include "design/CRocketPartDefaults.h"

#include "components/CCustomFinSet.h"
#include "components/CFinSet.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanElementTable.h"
#include "model/CRocket.h"

#include <QFile>

#include <cmath>

namespace {

const char *const kRootElement = "OrvexComponentDefaults";
const char *const kKeyListSection = "KeyLists";
const char *const kDBSelectOnNew = "DBSelectOnNew";
// The keys saved for a kind that has neither a key list nor stored values yet.
const char *const kDefaultKeys[] = {"PartMfg",       "Material",      "Texture",        "Opacity",
                                    "Specular",      "SpecularPower", "Ambient",        "Diffuse",
                                    "AbientColor",   "DiffuseColor",  "SpecularColor",  "UseSingleColor",
                                    "Color",         "SimpleColorModel", "DBSelectOnNew"};

constexpr double kSweepAngle = 0.34906586000000006; // 20 degrees
constexpr double kMmPerInch = 25.4;

// Thickness (in) of a new fin on a body of the diameter (in), up to the first limit it does not pass.
struct ThicknessStep
{
    double diameterUpToIn;
    double thicknessIn;
};
// Must stay in ascending order, because the first limit that fits wins.
const ThicknessStep kThicknessSteps[] = {{0.736, 0.0625}, {0.976, 0.09375}, {2.6, 0.125}};
constexpr double kLargestThicknessIn = 0.1875;

// Names the part's section in the file; callers stop when it comes back empty.
QString typeKey(const CRocketPart &part)
{
    QString key;
    part.nameSuffix(key);
    return key;
}

// An element a default may carry: a plain value of the design file, not the part's identity.
int storableElement(const CRocketPart &part, const QString &name)
{
    // A stored serial number would give several parts the same identity.
    if (name == QLatin1String("SerialNo"))
        return -1;
    const int index = part.elementIndex(name.toLatin1());
    if (index < 0)
        return -1;
    const int kind = part.elementKind(index);
    // DBSelectOnNew is accepted whatever its kind, provided the part has such an element.
    if (kind == QzanElementKind::Element || kind == QzanElementKind::Attribute
        || kind == QzanElementKind::RawText || name == QLatin1String(kDBSelectOnNew))
        return index;
    return -1;
}

// Limits are inclusive and converted to millimetres. A 25.4 mm body is past 0.976 in (24.79 mm)
// but within 2.6 in, so its fins are 0.125 in, or 3.175 mm, thick.
double thicknessForBody(double diameterMm)
{
    for (const ThicknessStep &step : kThicknessSteps) {
        if (diameterMm <= step.diameterUpToIn * kMmPerInch)
            return step.thicknessIn * kMmPerInch;
    }
    return kLargestThicknessIn * kMmPerInch;
}

void recalculate(CRocketPart *part)
{
    part->setRecalculate(true);
    part->calculateMass(false);
}

} // namespace

const char *const CRocketPartDefaults::kFileName = "RocketPartDefaults.dat";

CRocketPartDefaults::CRocketPartDefaults() = default;

CRocketPartDefaults::~CRocketPartDefaults() = default;

// Returns false only when the file exists but cannot be read; a missing file is no failure, with
// or without a fallback. All state is reset first, so it can be called again.
bool CRocketPartDefaults::load(const QString &path, const QString &fallbackPath)
{
    m_keyList.clear();
    m_filePath = path;
    m_file = std::make_unique<QzanConfigFile>(path, QString::fromLatin1(kRootElement));
    m_loadFailed = false;
    m_loadError.clear();
    m_keptPath.clear();
    m_keepRefusal.clear();
    m_fileFound = QFile::exists(path);
    if (m_fileFound) {
        m_loadFailed = !m_file->load();
        // Put aside before a save writes the defaults over it.
        if (m_loadFailed) {
            m_loadError = m_file->errorString();
            m_keptPath = m_file->keepUnreadFile(path + QStringLiteral(".bak"), &m_keepRefusal);
        }
    } else if (!fallbackPath.isEmpty() && QFile::exists(fallbackPath)) {
        // The fallback serves only when the user's file is missing. Its values are copied into the
        // object bound to the user's path, so a later save writes there and not over the fallback.
        QzanConfigFile shipped(fallbackPath, QString::fromLatin1(kRootElement));
        if (shipped.load()) {
            for (const QString &section : shipped.sectionNames()) {
                for (const QString &key : shipped.keys(section)) {
                    QString value;
                    shipped.getString(section, key, QString(), value);
                    m_file->setString(section, key, value);
                }
            }
        }
    }
    // Drops whatever a failed read may have left behind, so that no half-read defaults reach a
    // part.
    if (m_loadFailed)
        m_file->clear();
    if (m_file->sectionNames().isEmpty())
        resetKeyList();
    return !m_loadFailed;
}

void CRocketPartDefaults::addKey(const char *name)
{
    const QString key = QString::fromLatin1(name);
    if (!m_keyList.contains(key))
        m_keyList.append(key);
}

void CRocketPartDefaults::resetKeyList()
{
    m_keyList.clear();
    for (const char *key : kDefaultKeys)
        addKey(key);
}

// Walks the stored keys rather than the part's elements, so anything without a stored default
// keeps its value.
void CRocketPartDefaults::applyStored(CRocketPart *part, bool dbSelectOnNewOnly)
{
    if (!part || !m_file)
        return;
    const QString kind = typeKey(*part);
    if (kind.isEmpty())
        return;
    for (const QString &name : m_file->keys(kind)) {
        if (dbSelectOnNewOnly && name != QLatin1String(kDBSelectOnNew))
            continue;
        QString value;
        m_file->getString(kind, name, QString(), value);
        // The material goes through changeMaterial instead of being written as element text, and
        // so skips the storableElement test.
        if (name == QLatin1String("Material")) {
            part->changeMaterial(value, true);
        } else {
            const int index = storableElement(*part, name);
            if (index >= 0)
                part->setElementTextAt(index, value);
        }
    }
}

void CRocketPartDefaults::applyValues(CRocketPart *part)
{
    applyStored(part, false);
}

void CRocketPartDefaults::applyDBSelectOnNew(CRocketPart *part)
{
    applyStored(part, true);
}

// Stored values go first because the fin routines fill in only what is still missing; a stored
// root chord, for instance, prevents the automatic sizing.
void CRocketPartDefaults::applyDefaults(CRocketPart *part)
{
    if (!part)
        return;
    applyValues(part);
    if (part->partType() == PartType::FinSet)
        initFinGeometry(part);
    else if (part->partType() == PartType::CustomFinSet)
        initCustomFinGeometry(part);
}

// Looks in order at the kind's saved key list, the keys already stored for it, and the built-in
// list. load must have run, since m_file is used unchecked.
QStringList CRocketPartDefaults::keysOfKind(const QString &kind)
{
    QString listed;
    if (m_file->getString(QString::fromLatin1(kKeyListSection), kind, QString(), listed))
        return listed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList names = m_file->keys(kind);
    if (!names.isEmpty())
        return names;
    if (m_keyList.isEmpty())
        resetKeyList();
    return m_keyList;
}

void CRocketPartDefaults::saveDefaults(CRocketPart *part)
{
    if (!part || !m_file)
        return;
    const QString kind = typeKey(*part);
    if (kind.isEmpty())
        return;
    QStringList names = keysOfKind(kind);
    // The names were fetched beforehand because they may come from this very section. Clearing it
    // removes old values that the part no longer supplies.
    m_file->clearSection(kind);
    if (!names.contains(QLatin1String(kDBSelectOnNew)))
        names.append(QString::fromLatin1(kDBSelectOnNew));
    m_file->setString(QString::fromLatin1(kKeyListSection), kind, names.join(QLatin1Char(',')));
    for (const QString &name : names) {
        // A name the part cannot store is skipped here but stays in the saved key list.
        const int index = storableElement(*part, name);
        QString text;
        if (index >= 0 && part->elementTextAt(index, text))
            m_file->setString(kind, name, text);
    }
}

// False as well when load has never been called.
bool CRocketPartDefaults::saveSettings()
{
    return m_file && m_file->save();
}

void CRocketPartDefaults::initFinGeometry(CRocketPart *part)
{
    auto *fins = dynamic_cast<CFinSet *>(part);
    // Either size being set counts as existing geometry, and the fin set is then left alone.
    if (!fins || fins->rootChord() != 0 || fins->semiSpan() != 0)
        return;
    const CRocketPart *parent = fins->parentPart(false);
    double diameter = 0;
    if (parent && parent->partType() == PartType::BodyTube) {
        diameter = parent->od();
        fins->setTipChord(diameter);
        fins->setRootChord(2 * diameter);
        fins->setSemiSpan(2 * diameter);
        // Puts the end of the root chord at the end of the tube: with a 50 mm diameter and 300 mm
        // length, the root chord is 100 and the position 200.
        fins->setXb(parent->axialLength(LengthUnit::Millimeter) - fins->rootChord());
    } else if (parent && parent->partType() == PartType::Transition) {
        const double front = parent->frontDiameter();
        const double rear = parent->rearDiameter();
        // The wider end of the transition sets the span, whichever way it tapers.
        diameter = front > rear ? front : rear;
        const double length = parent->axialLength(LengthUnit::Millimeter);
        fins->setRootChord(length);
        fins->setTipChord(length * 0.5);
        fins->setSemiSpan(2 * diameter);
        fins->setXb(0);
    }
    if (parent && (parent->partType() == PartType::BodyTube || parent->partType() == PartType::Transition)) {
        fins->setSweepAngle(kSweepAngle);
        // The span is twice the diameter, so this is the tip's offset at the sweep angle: about
        // 36.4 mm for a 50 mm body.
        fins->setSweepDistance(std::tan(kSweepAngle) * 2 * diameter);
        fins->setLocMaxThick(0.25);
        fins->setUseConstThickness(false);
    }
    // With any other parent the diameter is still 0, which selects the thinnest step, 1.5875 mm.
    if (fins->thickness() <= 0)
        fins->setThickness(thicknessForBody(diameter));
    recalculate(fins);
}

void CRocketPartDefaults::initCustomFinGeometry(CRocketPart *part)
{
    auto *fins = dynamic_cast<CCustomFinSet *>(part);
    // An outline that already has points is kept as it is.
    if (!fins || !fins->pointList().isEmpty())
        return;
    const CRocketPart *parent = fins->parentPart(false);
    const CRocket *rocket = fins->rocket();
    const double length = parent ? roundToDecimals(parent->axialLength(LengthUnit::Millimeter), 3) : 0;
    // Taken from the rocket's body radius at the fins, not from the parent's own diameters as in
    // initFinGeometry; 0 when the fins belong to no rocket.
    const double diameter = rocket ? roundToDecimals(2 * rocket->bodyRadiusAtPart(fins, LengthUnit::Millimeter), 3) : 0;
    const double sweep = std::tan(kSweepAngle) * 2 * diameter;
    if (parent && parent->partType() == PartType::BodyTube) {
        fins->setTipChord(diameter);
        fins->setRootChord(2 * diameter);
        fins->setSemiSpan(2 * diameter);
        fins->setSweepDistance(sweep);
        fins->setXb(length - 2 * diameter);
        fins->setEffectiveTipChord(diameter);
        // Mean of root and tip chord, 75 mm for a 50 mm body.
        fins->setAverageChord((2 * diameter + diameter) * 0.5);
    } else if (parent && parent->partType() == PartType::Transition) {
        fins->setRootChord(length);
        fins->setTipChord(length * 0.5);
        fins->setSemiSpan(2 * diameter);
        fins->setSweepDistance(sweep);
        fins->setXb(0);
        fins->setEffectiveTipChord(length * 0.5);
        fins->setAverageChord((length * 0.5 + length) * 0.5);
    }
    // The outline runs from the rear of the root over the tip to the front of the root. A 50 mm
    // tube gives (100, 0), (86.4, 100), (36.4, 100) and (0, 0). The sizes above must be set first,
    // since the points are read from them.
    fins->appendPoint(fins->rootChord(), 0);
    fins->appendPoint(fins->sweepDistance() + fins->tipChord(), fins->semiSpan());
    fins->appendPoint(fins->sweepDistance(), fins->semiSpan());
    fins->appendPoint(0, 0);
    if (fins->thickness() <= 0)
        fins->setThickness(thicknessForBody(diameter));
    // Comes last, so that the mass is worked out from the finished outline and thickness.
    recalculate(fins);
}
