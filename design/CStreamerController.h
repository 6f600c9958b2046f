#pragma once

#include "design/CComponentEditor.h"

class CStreamer;
class CStreamerEditor;

// The editor of a streamer: strip size, count, folding and drag coefficient, each change followed
// by the descent rate; it proposes a strip for the mass hanging under it.
class CStreamerController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CStreamerController(CStreamer *streamer);
    ~CStreamerController() override;

    bool buildDialog(QWidget *parent) override;
    CStreamerEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    void autoCalcCdChanged();
    void recommendStreamer();
    virtual void recalculateDescentRate();

private:
    void addOwnBinder(UIDataMapBase *binder, void (CStreamerController::*slot)());

    CStreamer *m_streamer;
    CStreamerEditor *m_form = nullptr;
};
