#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QList>
#include <QStringList>
#include <QTableWidget>

class CBodyTube;
class CRocket;
class UICheckBoxValue;

// The table of the motor mount selector: a row per body tube of every stage, inside tubes included,
// with the stage's icon, a box bound to the tube's motor mount mark and the tube's name. A tick
// marks the tube at once; the marks the tubes had when the table was filled can be put back.
class CMotorMountTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit CMotorMountTable(QWidget *parent = nullptr);
    ~CMotorMountTable() override;

    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    CRocket *rocket() const { return m_rocket; }
    // Lists the tubes of stage 3 (the sustainer), stage 2 and stage 1, each box showing its tube's
    // mark; nothing without a rocket.
    void fillTable();
    // Recalculates every listed tube.
    void commitMarks();
    // Puts back the marks and motor diameters the tubes had when the table was filled.
    void restoreMarks();

    const QList<CBodyTube *> &stage3Tubes() const { return m_stage3Tubes; }
    const QList<CBodyTube *> &stage2Tubes() const { return m_stage2Tubes; }
    const QList<CBodyTube *> &stage1Tubes() const { return m_stage1Tubes; }
    QList<CBodyTube *> listedTubes() const { return m_stage3Tubes + m_stage2Tubes + m_stage1Tubes; }

protected:
    void addTubeRow(int row, const char *icon, CBodyTube *tube);

private:
    struct OriginalMark
    {
        CBodyTube *tube;
        bool mount;
        double motorDiaMm;
    };

    QList<CBodyTube *> stageTubes(int stageNumber) const;
    // A tube marked here without a motor diameter gets the one fitting its inner diameter.
    void fitMotorDiameter(CBodyTube *tube);

    CRocket *m_rocket = nullptr; // not owned
    QList<CBodyTube *> m_stage3Tubes;
    QList<CBodyTube *> m_stage2Tubes;
    QList<CBodyTube *> m_stage1Tubes;
    UIDataMapList m_markBinders;
    QStringList m_headerLabels;
    QList<OriginalMark> m_originalMarks;
};
