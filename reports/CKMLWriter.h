#pragma once

#include "foundation/QzanXmlFile.h"
#include "reports/CKMLSettings.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

class COXDatabase;
class CSimulation;
class CSplashPatternDatabase;
class SIM_DATA_File;

// Writes the KML landing-point report of a flown simulation: the launch site, every run's landing
// point of every stage (perturbed runs described by CUncertaintyReporter) and each stage's nominal
// trajectory, in the styles of the KML settings file. One writer serves one report.
class CKMLWriter : public QObject
{
    Q_OBJECT
public:
    // Bits of the style codes ("S%02X").
    enum KMLStyleFlag : int {
        LaunchStyle = 0x01,
        NominalStyle = 0x02,
        UncertaintyStyle = 0x04,
        SustainerColor = 0x08,
        Booster1Color = 0x10,
        Booster2Color = 0x20,
        HighlightStyle = 0x40,
        NormalStyle = 0x80,
    };

    CKMLWriter();

    // Writes the report: 0; -1 without a simulation; 1006, or the first failing write's code, when
    // the file cannot be written completely (no file is left then). Settings failures only set
    // errorCode and errorText.
    int writeReport(CSimulation *simulation, const QString &settingsPath);
    // Reads the settings file, or creates it with the defaults when it is missing.
    void loadSettings(const QString &settingsPath);
    // The file the last successful report was written to; empty before.
    QString writtenPath() const { return m_writtenPath; }
    // The report's file when the simulation names none: "Orvex_SPLASH.KML" in the user data folder.
    static QString defaultReportPath();

    QString errorText() const { return m_errorText; }
    int errorCode() const { return m_errorCode; }
    const CKMLSettings &settings() const { return m_settings; }

    int32_t writeStyles();
    int32_t writeStyle(const CKMLIcon &icon, int code);
    int32_t writeStyleMap(int code);
    int32_t writeIcon(const CKMLIcon &icon);
    int32_t writeColor(const CKMLColor &color);
    int32_t writeFolderHeader();
    int32_t writeLaunchAndLandingPoints();
    int32_t writeLandingPoints(CSplashPatternDatabase &landingPoints, int colorBit);
    int32_t writePlacemark(double latitude, double longitude, const QString &name, const QString &description,
                           int code);
    int32_t writeTrajectories();
    int32_t writeTrajectory(SIM_DATA_File &samples, const CKMLTrajectory &style, const QString &name,
                            const QString &description);
    int32_t writeTrajectoryPoint(double longitude, double latitude, double altitude);

    // "AABBGGRR" of a colour and its opacity, each component int(c * 255 + 0.5) held within 0..255.
    static QString colorText(const CKMLColor &color);

private:
    int32_t writeDocument();
    int32_t writeLaunchPoint();
    // The stage databases in the order their points are written, with their colours.
    struct StageLandings
    {
        CSplashPatternDatabase *database;
        int colorBit;
    };
    QVector<StageLandings> stageLandings() const;
    // Whether the flights end before they come down: every landing point is the launch site.
    bool landingsAtSite() const;
    // The records of the stage databases without a landing point (bodies that did not come down).
    int missingLandingPoints() const;
    int32_t open(const char *name);
    int32_t close(const char *name);
    int32_t text(const char *name, const QString &value);
    int stageCount() const;

    QString m_errorText;
    int m_errorCode = 0;
    CSimulation *m_simulation = nullptr;
    QzanXmlFile m_output;
    CKMLSettings m_settings;
    QString m_styleId;
    QString m_writtenPath;
};
