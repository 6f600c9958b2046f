#pragma once

#include "model/CDesignSettings.h"

#include <QString>

#include <memory>

class QzanConfigFile;

// The one application-wide object: the settings the design model reads (CDesignSettings) and the
// records of the subsystems above it. Reached through theOrvexGlobal, which the constructor sets
// and the destructor clears.
class COrvexGlobal : public CDesignSettings
{
public:
    COrvexGlobal();
    ~COrvexGlobal() override;

    // The settings file's contents; null until the settings are read.
    std::unique_ptr<QzanConfigFile> settings;

    // Section "Design": see-through parts and the track-ball camera of the 3-D view.
    bool isOpaque = false;
    bool cameraTrackBall = true;

    // The 2-D measuring tool (runtime): whether a measurement is shown, and its text, the distance
    // in millimetres once two points were taken.
    bool measureMode = false;
    QString measureText;
};

extern COrvexGlobal *theOrvexGlobal;
