#pragma once

#include "design/CComponentEditor.h"

#include <cstdint>

class CRingTail;
class CRingTailEditor;

// The editor of a ring tail: the ring's size and tube material, the pylons' count and thickness,
// location and radial angle; the ring can come from a body tube of the parts database.
class CRingTailController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CRingTailController(CRingTail *ringTail);
    ~CRingTailController() override;

    bool buildDialog(QWidget *parent) override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CRingTailEditor *form() const { return m_form; }

public slots:
    virtual void chooseATube();
    void tubeMaterialChanged();

private:
    CRingTail *m_ringTail;
    CRingTailEditor *m_form = nullptr;
    // What the tube material's look-up wrote next to the bound name.
    double m_openingTubeDensity = 0;
    int32_t m_openingTubeDensityType = 0;
};
