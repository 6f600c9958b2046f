#pragma once

#include <QString>
#include <QVector>

class CRocket;
class RktConsRender;

// Names and orders of the stages of a visualiser export, and the scene shown with every stage.
// Stages count from the top: 1 the sustainer, 2 the stage below it, 3 the lowest.
namespace visualizerscene {

// "Sustainer", "booster1" or "booster2" by the design's stage count; empty outside it.
QString stageBodyName(int stageCount, int stage);
// The body name in lower case: the base of the stage's model and CSV file names.
QString stageFileBase(int stageCount, int stage);
// The order of the "Stages" entries: the sustainer, then booster 1, then booster 2.
QVector<int> stageOrder(int stageCount);
// The stage (1 to the design's stage count) whose list holds the part of the serial number; 0 for none.
int stageOfSerialNo(const CRocket &rocket, int serialNo);

// Shows every stage of the design in the scene and rebuilds it, its textures in; the view stage counts
// and the scene as they were come back when the restorer goes, whichever way the caller leaves.
class SceneRestorer
{
public:
    SceneRestorer(CRocket &rocket, RktConsRender &scene);
    ~SceneRestorer();
    SceneRestorer(const SceneRestorer &) = delete;
    SceneRestorer &operator=(const SceneRestorer &) = delete;

private:
    CRocket &m_rocket;
    RktConsRender &m_scene;
    int m_viewStageCount;
    int m_viewStageCountEdit;
};

} // namespace visualizerscene
