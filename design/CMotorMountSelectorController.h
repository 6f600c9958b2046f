#pragma once

#include <QString>
#include <QWidget>

class CMotorMountSelectorDlg;
class CRocket;

// Runs the motor mount selector: the user marks body tubes of every stage as motor mounts. OK keeps
// the marks and recalculates the tubes; Cancel puts back the marks the tubes had. Never shown itself.
class CMotorMountSelectorController : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *HelpPage = "Design_MotorMounts";

    // Runs the dialog for the rocket: 1 accepted, 0 rejected (or no rocket).
    virtual int exec(QWidget *parent, CRocket *rocket);

    CMotorMountSelectorDlg *dialog() const { return m_dialog; }

signals:
    void changesAccepted();
    void changesDiscarded();
    // The help page the user asked for.
    void helpRequested(const QString &page);

public slots:
    virtual void whatsThis();
    virtual void showHelp();
    virtual void okClicked();
    virtual void cancelClicked();

protected:
    // Runs the dialog modally.
    virtual int runDialog();

private:
    CMotorMountSelectorDlg *m_dialog = nullptr; // exists while the dialog runs
};
