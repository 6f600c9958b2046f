#pragma once

#include "design/CComponentEditor.h"

class CTubeFinEditor;
class CTubeFinSet;

// The editor of a tube fin set: the tubes' size, count and material, location and radial angle;
// the count is kept to what fits on the body, and the mass of one tube is shown.
class CTubeFinSetController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CTubeFinSetController(CTubeFinSet *tubes);
    ~CTubeFinSetController() override;

    bool buildDialog(QWidget *parent) override;
    CTubeFinEditor *form() const { return m_form; }

public slots:
    void setToMaxTubeCount();
    void checkForMaxTubeCount();
    void chooseATube();
    virtual void calcFinMass();

private:
    // Sets the count to the most tubes that fit, when that is known.
    void applyMaxTubeCount();

    CTubeFinSet *m_tubes;
    CTubeFinEditor *m_form = nullptr;
};
