#pragma once

#include "design/CClusterWizardDlg.h"
#include "design/ClusterPatternServer.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QString>

#include <memory>

class CRender;
class CRocketPart;
class QzanView;

// The cluster wizard: the user picks a pattern (or a custom ring with its count and radius), a name
// prefix and a rotation for copies of a tube, and sees the cluster in base-view previews drawn from
// a copy of the rocket. The design changes only when the caller applies the server's positions.
class CClusterWizardController : public CClusterWizardDlg
{
public:
    static constexpr int MinTubeCount = 2;
    static constexpr double MaxRadiusMm = 609.6;

    explicit CClusterWizardController(QWidget *parent = nullptr);
    ~CClusterWizardController() override;

    // Runs the wizard for a body tube: 1 when the user finished it, else 0 (at once for any other part).
    virtual int run(CRocketPart *part);
    // Takes the form's values, recomputes the cluster and redraws the previews; the warnings show and
    // Finish is disabled while the cluster does not fit.
    virtual void updateCluster();
    virtual void useMinimumRadius();
    virtual void useMaximumRadius();
    // A pattern button: selects its pattern; from the first press on, the edits update the cluster.
    void patternButtonPressed(const QString &buttonName);

    ClusterPatternServer &server() { return m_server; }
    CRender *drawing() const { return m_drawing.get(); }
    double ringRadius() const { return m_ringRadius; }
    int tubeCount() const { return m_tubeCount; }
    QString prefix() const { return m_prefix; }
    double rotation() const { return m_rotationDeg; }

    // Next and Finish: a field of the page holding a text that is not a number, or a count outside
    // 2..MaxTubes, is named in one message and the page stays.
    bool validateCurrentPage() override;

protected:
    // Runs the wizard modally.
    virtual int runDialog();

private:
    void bindValues();
    void connectEdits();
    // The typed count when it lies in 2..MaxTubes, else the count the ring has.
    void takeTubeCount();
    // A pattern's own tube count and ring radius (of the tube farthest out) shown on the ring page.
    void showPatternSize();
    // Draws the preview of the view, when its page is the one shown, fitted to the view's size.
    void drawPreview(QzanView *view);
    // Sets the ring radius to the largest that fits, or to the touching one.
    void useLimitRadius(bool largest);
    QList<QzanView *> previews() const;

    ClusterPatternServer m_server;
    UIDataMapList m_binders; // children of the wizard
    UIDataMapBase *m_countBinder = nullptr;
    UIDataMapBase *m_radiusBinder = nullptr;
    double m_ringRadius = 0;
    int m_tubeCount = MinTubeCount;
    QString m_prefix;
    double m_rotationDeg = 0;
    std::unique_ptr<CRender> m_drawing;
    bool m_editsConnected = false;
    bool m_ended = false; // the wizard's dialog has ended
};
