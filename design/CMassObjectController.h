#pragma once

#include "design/CComponentEditor.h"

class CMassObject;
class CMassObjectEditor;

// The editor of a mass object: a general mass of the mass the user enters, or a shock cord whose
// mass follows from its length and material. Its override CG stays at its location.
class CMassObjectController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CMassObjectController(CMassObject *massObject);
    ~CMassObjectController() override;

    bool buildDialog(QWidget *parent) override;
    bool storeValues() override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CMassObjectEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;

private:
    CMassObject *m_massObject;
    CMassObjectEditor *m_form = nullptr;
    // The override flag and CG the editor writes without a binder.
    bool m_openingUseKnownCG = false;
    double m_openingKnownCG = 0; // in the stored unit
};
