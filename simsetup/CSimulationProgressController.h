#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class csimulationprogressdlg;

// Drives the progress window of a series of simulation runs: the caller passes every text
// already formatted; Cancel, Escape and the window's close button only emit abortRequested and
// leave the window open (the caller closes it when the series has ended). The controller itself is
// never shown; it owns the window.
class CSimulationProgressController : public QWidget
{
    Q_OBJECT
public:
    CSimulationProgressController(QWidget *parent, const char *name, bool modal = false);
    ~CSimulationProgressController() override;

    csimulationprogressdlg *dialog() const { return m_dialog.get(); }
    int uncertaintyRunMax() const { return m_uncertaintyRunMax; }

    virtual void setVelocityUnits(const QString &text);
    virtual void setAltitudeUnits(const QString &text);
    virtual void setRangeUnits(const QString &text);
    virtual void setSimCountMax(int n);
    virtual void setStatus(const QString &text);
    virtual void setUncertaintyRunMax(int n);

signals:
    void abortRequested();

public slots:
    virtual void cancelPressed();
    virtual void setValues(QString t, QString v, QString a, QString r);
    virtual void setSimCount(int n);
    virtual void setUncertaintyCount(int n);
    virtual void setEstimatedTime(QString t);
    virtual void show();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<csimulationprogressdlg> m_dialog;
    int m_uncertaintyRunMax = 0;
};
