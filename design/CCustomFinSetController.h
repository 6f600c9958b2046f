#pragma once

#include "design/CComponentEditor.h"
#include "foundation/GPoint.h"

#include <QList>

class CCustomFinSet;
class CCustomFinSetEditor;
class GraphPaper;
class QTableWidgetItem;
class UIEditValue;

// The editor of a free-form fin set: the fin outline drawn on graph paper and listed in the point
// table, edited with the mouse, the table and the X/Y edits, plus the ordinary fin fields. The
// outline is edited in the length display unit; every accepted change is written into the part at
// once so that the previews follow. The root trailing edge point slides along y = 0 and the root
// leading edge point stays at the origin; the root edge between them is never split.
class CCustomFinSetController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CCustomFinSetController(CCustomFinSet *fins);
    ~CCustomFinSetController() override;

    bool buildDialog(QWidget *parent) override;
    void loadValues() override;
    bool storeValues() override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;

    CCustomFinSetEditor *form() const { return editorForm; }
    GraphPaper *paper() const;
    const QList<GPoint *> &points() const { return workingPoints; }
    int selectedPointIndex() const { return selectedIndex; }

    virtual bool configureGraphPaper();
    virtual void attachGraphPaper(GraphPaper *paper);
    virtual void refreshGraph(bool zoomToFit);

    void setSelectedIndex(int index);
    // Adds a vertex at the click on the nearest edge the click projects onto; false when refused.
    bool insertVertexAt(double x, double y);
    bool checkMinimumPoints();

signals:
    void closeGraphPreferences(int result);
    void pointSelected(int row);
    void pointChanged(int row, double x, double y);
    void pointDeleted(int row);
    void pointAdded(double x, double y);

public slots:
    virtual void undoLast();
    virtual void toggleEditMode();
    virtual void autoCalcTTWFinTab();
    virtual void graphCursorChanged(double x, double y);
    virtual void graphLeftClick(int button, double x, double y);
    virtual void graphPointMoved(int ndx);
    virtual void graphPointDeleted();
    virtual void graphPointSelected(int ndx);
    virtual void graphChamfer();
    virtual void graphPreferences();
    virtual void updatePlanPoints();
    virtual void pointsWindowPointSelected(int row);
    virtual void pointsWindowPointChanged(int row, double x, double y);
    virtual void pointsWindowPointDeleted(int row);
    virtual void pointsWindowPointAdded(double x, double y);
    virtual void selectedPointXChanged();
    virtual void selectedPointYChanged();
    virtual void graphScale();
    virtual void calcFinMass();
    virtual void pointChanged(QTableWidgetItem *item);
    virtual void addClicked();
    virtual void delClicked();
    virtual void currentChanged(QTableWidgetItem *item);
    virtual void selectPoint(int row);
    void graphPreferencesOK();
    void graphPreferencesCancel();
    void refreshPoints();

private:
    void bindPaperButtons();
    void bindFinFields();
    void connectPaperAndTable();
    void clearSelection();
    // workingPoints into the part, in mm.
    void writePointsToPart();
    void applyStyle();
    void moveSelectedPaperPoint(double x, double y);
    void fitWhenOutside(double x, double y);
    int displayUnit() const;

    CCustomFinSet *m_fins;
    CCustomFinSetEditor *editorForm = nullptr;
    int selectedIndex = -1;
    double selectedX = 0;
    double selectedY = 0;
    UIEditValue *curXValue = nullptr;
    UIEditValue *curYValue = nullptr;
    UIDataMapList styleBinders;
    QList<GPoint *> workingPoints;
    QList<GPoint *> originalPoints; // mm
    bool deleteMode = false;
    double lastTableX = 0;
    double lastTableY = 0;
};
