#pragma once

#include <QMap>
#include <QString>

// One parachute or streamer of a body as the flight visualiser shows it opening.
struct RecoveryDeviceInfo
{
    enum Type : int { Parachute = 0, Streamer = 1 };

    int type = Parachute;
    // Red, green and blue of the part's diffuse colour, each times 255, joined by " ".
    QString colour;
    double diameterIn = 0; // parachute
    double widthIn = 0;    // streamer
    double lengthIn = 0;   // streamer
    // Flight time of the opening; -1 when the device never opened.
    double deployTimeS = -1;
    bool deployed = false;
};

// One exported body of a flight, a stage or an external pod, and the files that describe it.
struct VisualizerBodyInfo
{
    // In event order.
    QMap<int, RecoveryDeviceInfo> devices;
    // Pods: the body name of the stage that carries the pod.
    QString bodyName;
    QString csvPath;
    QString objPath;
    // Stages: the stage holds a motor in the 3-D scene, so it gets a model and an entry.
    bool exported = false;
    // Stages: the booster has no flight data of its own and names the sustainer's file.
    bool neverDeployed = false;
};
