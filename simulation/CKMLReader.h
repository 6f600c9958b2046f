#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Reads a launch site from a KML file: the name and the coordinates of the first placemark point,
// refused unless they name a place on the earth in the air the flights are computed in.
class CKMLReader : public QObject
{
    Q_OBJECT
public:
    CKMLReader();

    // 0 when a point was read, -1 with errorText set otherwise. Only what the file gives changes.
    int readPlacemarks(const QString &path);

    QString errorText;
    QString name;
    double longitude = 0; // degrees, turned into [-180, 180]
    double latitude = 0;  // degrees
    double altitude = 0;  // as in the file (metres)
    // The point gave an altitude (three numbers).
    bool hasAltitude = false;
    // The point's altitude mode; "clampToGround" when the file names none.
    QString altitudeMode = QStringLiteral("clampToGround");

private:
    bool takeCoordinates(const QString &path, const QString &text, bool cut);
    bool takeSite(const QString &path, const QStringList &texts, const double *numbers);
};
