#pragma once

#include "design/CComponentEditor.h"

#include <QHash>

class CExternalPod;
class CExternalPodEditor;

// The editor of an external pod: its flags, location and radial position. Turning the pod turns the
// parts it carries; Cancel puts back the radial angles of the pod and of every part under it.
class CExternalPodController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CExternalPodController(CExternalPod *pod);
    ~CExternalPodController() override;

    bool buildDialog(QWidget *parent) override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CExternalPodEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    virtual void radialAngleChanged();

private:
    void bindFlags();

    CExternalPod *m_pod;
    CExternalPodEditor *m_form = nullptr;
    double m_previousRadialAngle = 0; // rad
    QHash<CRocketPart *, double> m_openingAngles; // rad, of every part under the pod
};
