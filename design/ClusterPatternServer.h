#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class CRocket;
class CRocketPart;

// The positions of a cluster of identical tubes in the cross-section: one of the fixed patterns
// or a custom ring, turned by a rotation. Builds a preview copy of the rocket with the cluster in
// place and moves and names the design's tubes to the positions. Lengths in mm, angles in rad
// unless named otherwise.
class ClusterPatternServer
{
public:
    static constexpr int MaxTubes = 128;
    static constexpr int CustomRing = 9;
    static constexpr int NoPattern = -1;

    ClusterPatternServer();
    virtual ~ClusterPatternServer();

    ClusterPatternServer(const ClusterPatternServer &) = delete;
    ClusterPatternServer &operator=(const ClusterPatternServer &) = delete;

    // The tube to clone: its OD, its name as the prefix, and the diameter of the part around it.
    void setTube(CRocketPart *tube);
    void setPattern(int index) { m_pattern = index; }
    // The custom ring of count tubes at the radius; false (nothing changed) for a count outside
    // 2..MaxTubes.
    bool setCustomRing(int count, double radiusMm);
    void computePositions();
    // The preview rocket: a copy of the tube's rocket with the cluster in place; false when there is
    // no tube, or it or its holder is missing from the copy. The design is copied once per tube: a
    // preview after that lays the cluster anew in the copy, unless its positions are those shown.
    bool buildPreview();
    // Moves the part to the first position, then each call to the next; false past the last.
    bool applyFirstPosition(CRocketPart *part);
    bool applyNextPosition(CRocketPart *part);

    // Moves the tube to the first position and appends clones of it (attached parts included, with
    // new serial numbers) at the others to the part holding it; false (nothing changed) with fewer
    // than two positions or without a holder.
    bool applyCluster(CRocket &design);

    int pattern() const { return m_pattern; }
    int count() const { return m_count; }
    int customCount() const { return m_customCount; }
    double radialLoc(int index) const { return m_radialLoc[index]; }
    double radialAngle(int index) const { return m_radialAngle[index]; }
    double x(int index) const { return m_x[index]; }
    double y(int index) const { return m_y[index]; }
    double tubeDiameter() const { return m_tubeDiameter; }
    double clusterWidth() const { return m_clusterWidth; }
    double limitDiameter() const { return m_limitDiameter; }
    double customRadius() const { return m_customRadius; }
    double minRadius() const { return m_minRadius; }
    double maxRadius() const { return m_maxRadius; }
    // The cluster fits into the part around the tube (0.01 mm allowed over).
    bool fits() const;
    CRocket *previewRocket() const { return m_previewRocket; }
    // The tube and its clones in the preview rocket, and the part holding them; empty and null
    // without a preview.
    const QList<CRocketPart *> &previewTubes() const { return m_previewTubes; }
    CRocketPart *previewHolder() const { return m_previewHolder; }
    CRocketPart *tube() const { return m_tube; }
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }
    bool numberNames() const { return m_numberNames; }
    void setNumberNames(bool on) { m_numberNames = on; }
    double rotation() const { return m_rotationDeg; }
    void setRotation(double degrees) { m_rotationDeg = degrees; }

private:
    // n tubes at radius r, the first on the x axis.
    void layRing(int n, double radiusMm);
    // A centre tube and n tubes at distance D from it, from the start angle on by the step.
    void layAroundCentre(int n, double startAngle, double step);
    void setPoints(std::initializer_list<std::pair<double, double>> points);
    void rotateAndConvert(int n);

    int m_pattern = NoPattern;
    double m_x[MaxTubes] = {};
    double m_y[MaxTubes] = {};
    double m_radialLoc[MaxTubes] = {};
    double m_radialAngle[MaxTubes] = {};
    int m_count = 0;
    int m_customCount = 2;
    int m_nextIndex = 0;
    double m_tubeDiameter = 0;
    double m_limitDiameter = 0;
    double m_clusterWidth = 0;
    double m_customRadius = 0;
    double m_minRadius = 0;
    double m_maxRadius = 0;
    double m_rotationDeg = 0;
    CRocketPart *m_tube = nullptr; // not owned
    // Forgets the preview rocket.
    void dropPreview();
    // The radial positions (mm, rad) a preview lays: the tube's own first, then its clones'.
    std::vector<std::pair<double, double>> positions() const;

    CRocket *m_previewRocket = nullptr; // owned
    CRocketPart *m_previewHolder = nullptr; // the part of the preview rocket holding the cluster
    QList<CRocketPart *> m_previewTubes; // parts of the preview rocket
    // The radial positions (mm, rad) of the tubes the preview shows.
    std::vector<std::pair<double, double>> m_previewPositions;
    bool m_numberNames = false;
    QString m_prefix;
};
