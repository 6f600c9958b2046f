/*
 * Fills the stability plot's style with defaults and moves it to and from the settings section.
 * Two tables pair a settings key with a member pointer, and the constructor, load and save loop
 * over them, so the colours and integers are handled alike everywhere. The remaining fields are
 * read and written one by one and must be kept in step in load and save.
 */
#include "results/StabilityPlotStyle.h"

#include "appstate/COrvexGlobal.h"

namespace {

const QString kSection = QStringLiteral("CRocketStabilityPlotter");

struct ColorField
{
    const char *key;
    QzanColor StabilityPlotStyle::*field;
    const char *defaultName;
};

// A new colour needs a field and a row here, and nothing else. The key is the name in the stored
// settings, so changing it makes load miss values saved before.
const ColorField kColors[] = {
    {"rgbCG", &StabilityPlotStyle::rgbCG, "blue"},
    {"rgbCP", &StabilityPlotStyle::rgbCP, "green"},
    {"rgbStable", &StabilityPlotStyle::rgbStable, "green"},
    {"rgbUnstable", &StabilityPlotStyle::rgbUnstable, "red"},
    {"rgbAnnotation", &StabilityPlotStyle::rgbAnnotation, "blue"},
    {"rgbMarkerAnnotation", &StabilityPlotStyle::rgbMarkerAnnotation, "blue"},
    {"rgbGridColor", &StabilityPlotStyle::rgbGridColor, "gray"},
    {"rgbCN", &StabilityPlotStyle::rgbCN, "orange"},
    {"rgbLaunch", &StabilityPlotStyle::rgbLaunch, "cornflowerblue"},
    {"rgbBurnout", &StabilityPlotStyle::rgbBurnout, "darkblue"},
};

struct IntField
{
    const char *key;
    int32_t StabilityPlotStyle::*field;
};

// No default is listed because the integers take theirs from the initialisers in the class.
const IntField kInts[] = {
    {"nStyle", &StabilityPlotStyle::nStyle},
    {"nLineStyleCG", &StabilityPlotStyle::nLineStyleCG},
    {"nLineStyleCP", &StabilityPlotStyle::nLineStyleCP},
    {"nLineStyleStable", &StabilityPlotStyle::nLineStyleStable},
    {"nLineStyleUnstable", &StabilityPlotStyle::nLineStyleUnstable},
    {"nLineStyleAnnotation", &StabilityPlotStyle::nLineStyleAnnotation},
    {"nMarkerStyleAnnotation", &StabilityPlotStyle::nMarkerStyleAnnotation},
    {"nGridStyle", &StabilityPlotStyle::nGridStyle},
    {"nLineStyleCN", &StabilityPlotStyle::nLineStyleCN},
    {"nLineStyleLaunch", &StabilityPlotStyle::nLineStyleLaunch},
    {"nLineStyleBurnout", &StabilityPlotStyle::nLineStyleBurnout},
};

const char kUseAnnotation[] = "fUseAnnotation";
const char kGridAngleStep[] = "dGridAngleStep";
const char kRadialOptions[] = "RadialPlotOptions";

} // namespace

StabilityPlotStyle::StabilityPlotStyle()
{
    for (const ColorField &color : kColors)
        this->*color.field = QzanColor(QLatin1String(color.defaultName));
}

void StabilityPlotStyle::load()
{
    // Without the global object the fields stay as they are, which after construction means the
    // defaults.
    if (!theOrvexGlobal)
        return;
    // The field is handed over both as the fallback and as the target, so a missing key leaves its
    // value unchanged.
    for (const IntField &entry : kInts)
        theOrvexGlobal->readInt(kSection, QLatin1String(entry.key), this->*entry.field, this->*entry.field);
    for (const ColorField &color : kColors)
        theOrvexGlobal->readColor(kSection, QLatin1String(color.key), QLatin1String(color.defaultName),
                                  this->*color.field);
    theOrvexGlobal->readBool(kSection, QLatin1String(kUseAnnotation), fUseAnnotation, fUseAnnotation);
    theOrvexGlobal->readDouble(kSection, QLatin1String(kGridAngleStep), dGridAngleStep, dGridAngleStep);
    theOrvexGlobal->readRenderOptions(kSection, QLatin1String(kRadialOptions), RadialPlotOptions);
}

void StabilityPlotStyle::save()
{
    if (!theOrvexGlobal)
        return;
    for (const IntField &entry : kInts)
        theOrvexGlobal->writeInt(kSection, QLatin1String(entry.key), this->*entry.field);
    for (const ColorField &color : kColors)
        theOrvexGlobal->writeColor(kSection, QLatin1String(color.key), this->*color.field);
    theOrvexGlobal->writeBool(kSection, QLatin1String(kUseAnnotation), fUseAnnotation);
    theOrvexGlobal->writeDouble(kSection, QLatin1String(kGridAngleStep), dGridAngleStep);
    theOrvexGlobal->writeRenderOptions(kSection, QLatin1String(kRadialOptions), RadialPlotOptions);
}
