#pragma once

#include <QColor>
#include <QString>

// Texts that several subsystems share: the plug-in keywords, the substitution defaults and the
// stage names of the flight data exports. The folder names are in OrvexPaths.h.
namespace OrvexText {
// Menus a plug-in names.
inline const QString MenuFile = QStringLiteral("menuFile");
inline const QString MenuExport = QStringLiteral("menuExport");
inline const QString MenuRocket = QStringLiteral("menuRocket");
inline const QString MenuSimulation = QStringLiteral("menuSimulation");
inline const QString MenuHelp = QStringLiteral("menuHelp");
inline const QString MenuSimulationContext = QStringLiteral("menuSimulationContext");
inline const QString MenuComponentContext = QStringLiteral("menuComponentContext");
// Data sources, source selections, script types and report formats of the script interface.
inline const QString DataComponent = QStringLiteral("dataComponent");
inline const QString DataRocket = QStringLiteral("dataRocket");
inline const QString DataSimulation = QStringLiteral("dataSimulation");
inline const QString SourceSingle = QStringLiteral("sourcesingle");
inline const QString SourceMultiple = QStringLiteral("sourcemultiple");
inline const QString ScriptPlot = QStringLiteral("scriptPlot");
inline const QString ScriptReport = QStringLiteral("scriptReport");
inline const QString ScriptTest = QStringLiteral("scriptTest");
inline const QString ScriptSimulationHook = QStringLiteral("scriptSimulationHook");
inline const QString ScriptSimulationSite = QStringLiteral("scriptSimulationSite");
inline const QString FormatCSV = QStringLiteral("formatCSV");
inline const QString FormatHTML = QStringLiteral("formatHTML");
inline const QString FormatTEXT = QStringLiteral("formatTEXT");
// The default number format of the text substitution.
inline const QString DefaultNumberFormat = QStringLiteral("f");
// Stage names of the flight data exports.
inline const QString StageBooster1 = QStringLiteral("booster1");
inline const QString StageBooster2 = QStringLiteral("booster2");
inline const QString StageSustainer = QStringLiteral("Sustainer");
} // namespace OrvexText

// Curve colours of the plots.
namespace PlotCurveColors {
constexpr int BaseCount = 8;
constexpr int StandardCount = 12;
// The base colours in order.
QColor base(int index);
// The base colour lightened by the factor 150.
QColor light(int index);
// The colours curves take in turn, starting again after the last.
QColor standard(int index);
} // namespace PlotCurveColors
