/*
 * Maps stage numbers to the body names and the order of an export, and keeps the 3-D scene showing
 * every stage for as long as a SceneRestorer lives. Names and orders come from tables indexed by
 * stage count and stage number, each less one. The restorer saves both view stage counts before it
 * changes them.
 */
#include "reports/VisualizerScene.h"

#include "model/CRocket.h"
#include "view3d/RktConsRender.h"

#include <algorithm>

namespace visualizerscene {

namespace {

// Body names by stage count (rows) and stage number (columns).
const char *const kBodyNames[3][3] = {
    {"Sustainer", nullptr, nullptr},
    {"Sustainer", "booster1", nullptr},
    {"Sustainer", "booster2", "booster1"},
};

// With three stages the lowest, stage 3, is "booster1" and so comes before stage 2, "booster2".
const QVector<int> kStageOrders[3] = {{1}, {1, 2}, {1, 3, 2}};

bool validStage(int stageCount, int stage)
{
    return stageCount >= 1 && stageCount <= 3 && stage >= 1 && stage <= stageCount;
}

} // namespace

QString stageBodyName(int stageCount, int stage)
{
    return validStage(stageCount, stage) ? QLatin1String(kBodyNames[stageCount - 1][stage - 1]) : QString();
}

QString stageFileBase(int stageCount, int stage)
{
    return stageBodyName(stageCount, stage).toLower();
}

QVector<int> stageOrder(int stageCount)
{
    // A count outside the table takes the nearest row: 0 gives {1} and 5 gives {1, 3, 2}.
    return kStageOrders[std::clamp(stageCount, 1, 3) - 1];
}

int stageOfSerialNo(const CRocket &rocket, int serialNo)
{
    for (int s = 1; s <= rocket.stageCount(); ++s) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(s, parts, PartSelection::All, true);
        if (std::any_of(parts.cbegin(), parts.cend(),
                        [serialNo](const CRocketPart *part) { return part->serialNo() == serialNo; }))
            return s;
    }
    return 0;
}

SceneRestorer::SceneRestorer(CRocket &rocket, RktConsRender &scene)
    : m_rocket(rocket)
    , m_scene(scene)
    , m_viewStageCount(rocket.viewStageCount())
    , m_viewStageCountEdit(rocket.viewStageCountEdit())
{
    const int all = std::clamp(int(rocket.stageCount()), 1, RktConsRender::MaxViewStages);
    rocket.setViewStageCount(all);
    rocket.setViewStageCountEdit(all);
    scene.regenerateScene(true);
    // The models written of the scene show the textures: their pictures come while the window goes on.
    scene.awaitTextures();
}

SceneRestorer::~SceneRestorer()
{
    // Restorers may nest: an inner one saved the counts the outer one had set, so its end still
    // leaves every stage shown. The innermost must go first.
    m_rocket.setViewStageCount(m_viewStageCount);
    m_rocket.setViewStageCountEdit(m_viewStageCountEdit);
    m_scene.regenerateScene(true);
}

} // namespace visualizerscene
