#pragma once

#include "design/CComponentEditor.h"

class CRing;
class CRingEditor;

// The editor of a ring: centering ring, bulkhead, engine block, sleeve or tube coupler. The form
// follows the usage and the automatic sizing: the sized diameters are read-only, and a centering
// ring sized around several inner tubes shows its drilled holes as a table in place of its ID.
class CRingController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CRingController(CRing *ring);
    ~CRingController() override;

    bool buildDialog(QWidget *parent) override;
    void loadValues() override;
    CRingEditor *form() const { return m_form; }

public slots:
    void componentChanged() override;
    void autoSizeChanged();

private:
    CRing *ring() const;
    void adaptRingForm();
    // The holes of the ring as an HTML table, diameters in the user's length unit.
    QString holeTable() const;

    CRingEditor *m_form = nullptr;
};
