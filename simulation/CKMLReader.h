#pragma once

#include <QObject>
#include <QString>

// Reads a launch site from a KML file: the name and the coordinates of the first placemark point.
class CKMLReader : public QObject
{
    Q_OBJECT
public:
    CKMLReader();

    // 0 when a point was read, -1 with errorText set otherwise. Only what the file gives changes.
    int readPlacemarks(const QString &path);

    QString errorText;
    QString name;
    double longitude = 0; // degrees
    double latitude = 0;  // degrees
    double altitude = 0;  // as in the file (metres)
    // The point gave an altitude (three numbers).
    bool hasAltitude = false;
    // The point's altitude mode; "clampToGround" when the file names none.
    QString altitudeMode = QStringLiteral("clampToGround");

private:
    bool takeCoordinates(const QString &path, const QString &text);
};
