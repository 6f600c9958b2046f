#pragma once

#include "components/CFinSet.h"
#include "components/CTubeFinSet.h"
#include "view3d/RktPartActor.h"

#include <QPointF>
#include <QVector>

#include <array>
#include <memory>

class RktExtrusionActor;
class RktWing;

// The outline the 3-D fins are built from (mm): the planform of the fin set, then the four corners
// of its tab, with repeated points removed.
QVector<QPointF> finOutline(const CRocketPart *finSet);

// A fin set or free-form fin set: its fins around the body, as many as a fin set holds.
class RktFinSetActor : public RktPartActor
{
public:
    static constexpr int MaxFins = CFinSet::MaxFinCount;

    RktFinSetActor(CRocketPart *part, RktConsRender *scene);
    ~RktFinSetActor() override;

    // In STL mode only the first fin is made, and it writes the file.
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    void refresh() override;
    bool showsProp(const vtkProp *prop) const override;
    int finCount() const { return m_finCount; }
    RktWing &fin(int index) const { return *m_fins[index]; }
    // The fin's actor as the scene shows it: the level-of-detail actor when there is one.
    vtkActor *finActor(int index) const;

private:
    int m_finCount = 0;
    std::array<std::unique_ptr<RktWing>, MaxFins> m_fins;
};

// A ring tail: its square fins, as many as a fin set holds, and the ring tube.
class RktRingTailActor : public RktPartActor
{
public:
    static constexpr int MaxFins = CFinSet::MaxFinCount;

    RktRingTailActor(CRocketPart *part, RktConsRender *scene);
    ~RktRingTailActor() override;

    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    void refresh() override;
    bool showsProp(const vtkProp *prop) const override;

    int finCount() const { return m_finCount; }
    RktWing &fin(int index) const { return *m_fins[index]; }
    vtkActor *finActor(int index) const;
    RktExtrusionActor &ring() const { return *m_ring; }

private:
    int m_finCount = 0;
    std::array<std::unique_ptr<RktWing>, MaxFins> m_fins;
    std::unique_ptr<RktExtrusionActor> m_ring;
};

// A tube fin set: its tubes around the body, as many as a tube fin set holds.
class RktTubeFinSetActor : public RktPartActor
{
public:
    static constexpr int MaxTubes = CTubeFinSet::MaxTubeCount;

    RktTubeFinSetActor(CRocketPart *part, RktConsRender *scene);
    ~RktTubeFinSetActor() override;

    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    void refresh() override;
    bool showsProp(const vtkProp *prop) const override;
    // One tube about the centre (x, y) of the cross-section; nothing for impossible tube dimensions.
    virtual void addTube(double x, double y, const CRender3DOptions &options);

    int tubeCount() const { return m_tubeCount; }
    RktExtrusionActor &tube(int index) const { return *m_tubes[index]; }

private:
    std::array<std::unique_ptr<RktExtrusionActor>, MaxTubes> m_tubes;
    int m_tubeCount = 0;
};
