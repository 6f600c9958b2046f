#pragma once

#include "design/CComponentEditor.h"

class CNoseCone;
class CNoseConeEditor;

// The editor of a nose cone: its profile shape, construction, sizes and shoulder; the base and
// shoulder can come from a body tube of the parts database. A nose cone has no location.
class CNoseConeController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CNoseConeController(CNoseCone *nose);
    ~CNoseConeController() override;

    bool buildDialog(QWidget *parent) override;
    CNoseConeEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    void clearShoulder();
    void chooseCompatibleBody();
    void componentChanged() override;

private:
    void bindShape();
    void bindConstruction();

    CNoseConeEditor *m_form = nullptr;
};
