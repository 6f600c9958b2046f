#pragma once

#include "design/CComponentEditor.h"

class CTransition;
class CTransitionEditor;

// The editor of a transition: its diameters, length, shoulders, shape and construction; each end's
// diameter and shoulder can come from a body tube of the parts database.
class CTransitionController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CTransitionController(CTransition *transition);
    ~CTransitionController() override;

    bool buildDialog(QWidget *parent) override;
    CTransitionEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    void chooseFrontBodyTube();
    void clearFrontShoulder();
    void chooseRearBodyTube();
    void clearRearShoulder();
    void componentChanged() override;

private:
    // One end's diameter, shoulder diameter and shoulder length from a chosen tube.
    void chooseBodyTubeFor(const char *diameter, const char *shoulderDia, const char *shoulderLen);
    void clearShoulder(const char *shoulderDia, const char *shoulderLen);
    void bindShape();
    void bindConstruction();

    CTransitionEditor *m_form = nullptr;
};
