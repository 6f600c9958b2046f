#include "simulation/CKMLReader.h"

#include "foundation/QzanEntityRefusingHandler.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "simulation/LaunchConditionRanges.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace {

const QString kDefaultAltitudeMode = QStringLiteral("clampToGround");

// Mapping programs nest folders a few dozen deep at most; a deeper file is refused before it
// costs more than its reading.
constexpr int kMaxDepth = 256;
// A launch site is one placemark: larger files are refused, since a text run is held whole.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Characters of the coordinates text kept after its leading blanks: the first tuple needs a few
// dozen, whatever follows it is never read.
constexpr int kKeptCoordinateChars = 4096;

// The walk down a KML document to the coordinates of the first placemark point, on a streaming
// reader: from the root's children it descends into Document, Placemark and Point and passes over
// every other element, so it only ever descends; the placemark's name met before the point and
// the point's altitude mode are kept. The rest of the document is read for its well-formedness.
class PointWalk
{
public:
    explicit PointWalk(QIODevice *device) : m_xml(device) { m_xml.setNamespaceProcessing(false); }

    // False when the document is not well formed or nests too deep.
    bool run();

    const QXmlStreamReader &xml() const { return m_xml; }

    QString name;
    bool nameFound = false;
    bool coordinatesFound = false;
    // The coordinates text from its first non-blank character, at most kKeptCoordinateChars.
    QString coordinates;
    bool coordinatesCut = false;
    QString altitudeMode;
    bool modeFound = false;

private:
    // The next token, with the depth of the open elements counted; false at the end of the
    // document, at an error, beyond kMaxDepth and at a document type that declares an entity.
    bool next();
    // The text inside the current element, up to its end tag; at most keep characters after the
    // leading blanks when keep is not negative.
    QString elementText(int keep, bool *cut = nullptr);
    // A child of the walked element: descended into, taken or passed over.
    void walkInto(int &level);
    void takeAltitudeMode();

    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_walking = true;
    bool m_inDocument = false;
    bool m_inPlacemark = false;
    // The depth of the element holding the coordinates while its altitude mode may still come.
    int m_pointLevel = -1;
};

bool PointWalk::next()
{
    m_xml.readNext();
    if (m_xml.atEnd() || m_xml.hasError())
        return false;
    if (m_xml.isDTD() && !m_xml.entityDeclarations().isEmpty()) {
        m_xml.raiseError(QzanEntityRefusingHandler::entityMessage(m_xml.entityDeclarations().first().name().toString()));
        return false;
    }
    if (m_xml.isStartElement() && ++m_depth > kMaxDepth) {
        m_xml.raiseError(QCoreApplication::translate("CKMLReader", "Elements are nested deeper than %1 levels.")
                             .arg(kMaxDepth));
        return false;
    }
    if (m_xml.isEndElement())
        --m_depth;
    return true;
}

QString PointWalk::elementText(int keep, bool *cut)
{
    const int end = m_depth - 1;
    QString text;
    while (next() && m_depth > end) {
        if (!m_xml.isCharacters())
            continue;
        QStringRef chunk = m_xml.text();
        if (keep >= 0 && text.isEmpty()) {
            int first = 0;
            while (first < chunk.size() && chunk.at(first).isSpace())
                ++first;
            chunk = chunk.mid(first);
        }
        if (keep >= 0 && chunk.size() > keep - text.size()) {
            chunk = chunk.left(keep - text.size());
            if (cut)
                *cut = true;
        }
        text += chunk;
    }
    return text;
}

void PointWalk::walkInto(int &level)
{
    const QStringRef tag = m_xml.qualifiedName();
    if (tag == QLatin1String("Document") || tag == QLatin1String("Placemark") || tag == QLatin1String("Point")) {
        m_inDocument = m_inDocument || tag == QLatin1String("Document");
        m_inPlacemark = m_inPlacemark || tag == QLatin1String("Placemark");
        level = m_depth;
        // Only the altitude mode beside the coordinates counts.
        modeFound = false;
        altitudeMode.clear();
    } else if (tag == QLatin1String("coordinates")) {
        coordinates = elementText(kKeptCoordinateChars, &coordinatesCut);
        coordinatesFound = true;
        m_walking = false;
        m_pointLevel = level;
    } else if (tag == QLatin1String("name") && m_inDocument && m_inPlacemark) {
        name = elementText(-1);
        nameFound = true;
    } else if (tag == QLatin1String("altitudeMode") && !modeFound) {
        takeAltitudeMode();
    }
}

void PointWalk::takeAltitudeMode()
{
    altitudeMode = elementText(-1).trimmed();
    modeFound = true;
}

bool PointWalk::run()
{
    // The depth whose children the walk visits: the root's at first.
    int level = 1;
    while (next()) {
        if (m_xml.isEndElement()) {
            const int ended = m_depth + 1;
            if (m_walking && ended == level)
                m_walking = false;
            if (ended == m_pointLevel)
                m_pointLevel = -1;
        } else if (!m_xml.isStartElement()) {
            continue;
        } else if (m_walking && m_depth == level + 1) {
            walkInto(level);
        } else if (m_pointLevel >= 0 && m_depth == m_pointLevel + 1 && !modeFound
                   && m_xml.qualifiedName() == QLatin1String("altitudeMode")) {
            takeAltitudeMode();
        }
    }
    return !m_xml.hasError();
}

} // namespace

CKMLReader::CKMLReader() = default;

int CKMLReader::readPlacemarks(const QString &path)
{
    errorText.clear();
    hasAltitude = false;
    altitudeMode = kDefaultAltitudeMode;
    RegularFile file(path);
    QString reason;
    if (!openRegularFile(file, kMaxFileBytes, reason)) {
        errorText = tr("Unable to open KML file: %1\nError: %2").arg(path, reason);
        return -1;
    }
    PointWalk walk(&file);
    if (!walk.run()) {
        errorText = tr("Unable to parse KML file: %1\nError: %2\nLine: %3, Column: %4")
                        .arg(path, walk.xml().errorString(), QString::number(walk.xml().lineNumber()),
                             QString::number(walk.xml().columnNumber()));
        return -1;
    }
    file.close();
    if (!walk.coordinatesFound) {
        errorText = tr("No placemark point was found in KML file: %1").arg(path);
        return -1;
    }
    if (!takeCoordinates(path, walk.coordinates, walk.coordinatesCut))
        return -1;
    // The name becomes a launch site's, shown in its field and lists: kept to a line's bound.
    if (walk.nameFound)
        name = shownText(walk.name, TextKind::Plain, ShownLength::Line);
    if (walk.modeFound)
        altitudeMode = walk.altitudeMode;
    return 0;
}

// Longitude, latitude and an optional altitude of the first tuple; blanks around the commas and
// around the tuple are allowed. The text may be cut after its first tuple.
bool CKMLReader::takeCoordinates(const QString &path, const QString &text, bool cut)
{
    static const QRegularExpression blanksAroundCommas(QStringLiteral("\\s*,\\s*"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString tuples = text.trimmed();
    tuples.replace(blanksAroundCommas, QStringLiteral(","));
    const QString first = tuples.section(blanks, 0, 0);
    const QStringList parts = first.split(QLatin1Char(','));
    double numbers[3] = {0, 0, 0};
    // A cut text holds its whole first tuple only when another one starts after it.
    bool allNumbers = (parts.size() == 2 || parts.size() == 3) && (!cut || !tuples.section(blanks, 1, 1).isEmpty());
    for (int i = 0; allNumbers && i < parts.size(); ++i)
        numbers[i] = parts[i].toDouble(&allNumbers);
    if (!allNumbers) {
        errorText = tr("The coordinates of KML file: %1\nare not longitude, latitude and altitude: %2")
                        .arg(path, cut ? first : text);
        return false;
    }
    return takeSite(path, parts, numbers);
}

// The numbers of a launch site on the earth and in the air the flight is computed in, in the ranges
// a simulation's launch site holds.
bool CKMLReader::takeSite(const QString &path, const QStringList &texts, const double *numbers)
{
    const LaunchConditionRange &latitudes = *launchConditionRange(QStringLiteral("LaunchLatitude"));
    const LaunchConditionRange &longitudes = *launchConditionRange(QStringLiteral("LaunchLongitude"));
    const LaunchConditionRange &altitudes = *launchConditionRange(QStringLiteral("LaunchAltitude"));
    if (!latitudes.holds(numbers[1])) {
        errorText = tr("The latitude %1 of KML file: %2\nis not between -90 and 90 degrees.").arg(texts[1].trimmed(), path);
        return false;
    }
    if (!longitudes.holds(numbers[0])) {
        errorText = tr("The longitude %1 of KML file: %2\nis not between %3 and %4 degrees.")
                        .arg(texts[0].trimmed(), path)
                        .arg(longitudes.minimum)
                        .arg(longitudes.maximum);
        return false;
    }
    if (texts.size() == 3 && !altitudes.holds(numbers[2])) {
        errorText = tr("The altitude %1 of KML file: %2\nis not between %3 and %4 m, the heights of the atmosphere.")
                        .arg(texts[2].trimmed(), path, QString::number(altitudes.minimum, 'f', 0),
                             QString::number(altitudes.maximum, 'f', 0));
        return false;
    }
    longitude = numbers[0];
    latitude = numbers[1];
    hasAltitude = texts.size() == 3;
    if (hasAltitude)
        altitude = numbers[2];
    return true;
}
