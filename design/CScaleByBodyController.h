#pragma once

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class CPartsDatabase;
class CRocket;
class CRocketPart;
class CScaleByBodyDlg;
class CScaleByBodyData;
class QListWidgetItem;

// Surveys the tube sizes of a design: every body tube (outer and inside) and ring tail of all stages
// grouped by size, the parts of a size, and for a size a replacement tube from the body tube
// database with the scale factor it gives. It changes nothing in the design. Never shown itself.
class CScaleByBodyController : public QWidget
{
    Q_OBJECT
public:
    CScaleByBodyController();
    ~CScaleByBodyController() override;

    // Runs the survey for the rocket; false: the design never changes here.
    bool exec(QWidget *parent, CRocket *rocket);
    // Groups the tubes of the rocket's stages by size.
    void collectTubes();
    // Puts the part into the group of its size; true when it opened a new group.
    bool addToSizeGroup(CRocketPart *part);

    const QList<CRocketPart *> &parts() const { return m_parts; }
    const std::vector<std::unique_ptr<CScaleByBodyData>> &sizeGroups() const { return m_sizeGroups; }
    CScaleByBodyDlg *dialog() const { return m_dialog; }
    void setRocket(CRocket *rocket) { m_rocket = rocket; }

public slots:
    // Lists the sizes, each with its replacement when one was chosen.
    void updateDisplay();
    // Lists the parts of the current size.
    void tubeClicked(QListWidgetItem *item);
    // Lets the user pick a replacement tube for the current size.
    void tubeDoubleClicked(QListWidgetItem *item);

protected:
    // Runs the dialog modally.
    virtual int runDialog();
    // The body tube database's file.
    virtual QString bodyTubeDatabasePath() const;

private:
    CScaleByBodyData *currentGroup() const;

    QList<CRocketPart *> m_parts; // the design's
    std::vector<std::unique_ptr<CScaleByBodyData>> m_sizeGroups;
    CRocket *m_rocket = nullptr;         // not owned
    CScaleByBodyDlg *m_dialog = nullptr; // exists while the dialog runs
    std::unique_ptr<CPartsDatabase> m_tubeDatabase;
};
