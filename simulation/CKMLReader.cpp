#include "simulation/CKMLReader.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kDefaultAltitudeMode = QStringLiteral("clampToGround");

// The coordinates element of the first placemark point a walk down the tree reaches, with the
// placemark's name met before it; a null element when the walk finds none.
QDomElement findPointCoordinates(const QDomElement &root, QString &name, bool &nameFound)
{
    bool inDocument = false;
    bool inPlacemark = false;
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (!node.isElement()) {
            node = node.nextSibling();
            continue;
        }
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        if (tag == QLatin1String("Document")) {
            inDocument = true;
            node = node.firstChild();
        } else if (tag == QLatin1String("Placemark")) {
            inPlacemark = true;
            node = node.firstChild();
        } else if (tag == QLatin1String("Point")) {
            node = node.firstChild();
        } else if (tag == QLatin1String("coordinates")) {
            return element;
        } else {
            if (inDocument && inPlacemark && tag == QLatin1String("name")) {
                name = element.text();
                nameFound = true;
            }
            node = node.nextSibling();
        }
    }
    return QDomElement();
}

} // namespace

CKMLReader::CKMLReader() = default;

int CKMLReader::readPlacemarks(const QString &path)
{
    errorText.clear();
    hasAltitude = false;
    altitudeMode = kDefaultAltitudeMode;
    QDomDocument document(QStringLiteral("OrvexKMLImport"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = tr("Unable to open KML file: %1\nError: %2").arg(path, file.errorString());
        return -1;
    }
    QString parseMessage;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, false, &parseMessage, &line, &column)) {
        file.close();
        errorText = tr("Unable to parse KML file: %1\nError: %2\nLine: %3, Column: %4")
                        .arg(path, parseMessage, QString::number(line), QString::number(column));
        return -1;
    }
    file.close();
    QString foundName;
    bool nameFound = false;
    const QDomElement coordinates = findPointCoordinates(document.documentElement(), foundName, nameFound);
    if (coordinates.isNull()) {
        errorText = tr("No placemark point was found in KML file: %1").arg(path);
        return -1;
    }
    if (!takeCoordinates(path, coordinates.text()))
        return -1;
    if (nameFound)
        name = foundName;
    const QDomElement mode = coordinates.parentNode().firstChildElement(QStringLiteral("altitudeMode"));
    if (!mode.isNull())
        altitudeMode = mode.text().trimmed();
    return 0;
}

// Longitude, latitude and an optional altitude of the first tuple; blanks around the commas and
// around the tuple are allowed.
bool CKMLReader::takeCoordinates(const QString &path, const QString &text)
{
    static const QRegularExpression blanksAroundCommas(QStringLiteral("\\s*,\\s*"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString tuples = text.trimmed();
    tuples.replace(blanksAroundCommas, QStringLiteral(","));
    const QString first = tuples.section(blanks, 0, 0);
    const QStringList parts = first.split(QLatin1Char(','));
    double numbers[3] = {0, 0, 0};
    bool allNumbers = parts.size() == 2 || parts.size() == 3;
    for (int i = 0; allNumbers && i < parts.size(); ++i)
        numbers[i] = parts[i].toDouble(&allNumbers);
    if (!allNumbers) {
        errorText = tr("The coordinates of KML file: %1\nare not longitude, latitude and altitude: %2")
                        .arg(path, text);
        return false;
    }
    longitude = numbers[0];
    latitude = numbers[1];
    hasAltitude = parts.size() == 3;
    if (hasAltitude)
        altitude = numbers[2];
    return true;
}
