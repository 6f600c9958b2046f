#pragma once

#include "foundation/GLine.h"
#include "foundation/GPoint.h"
#include "foundation/GUndoStack.h"
#include "foundation/widgets/GraphPaperStyle.h"

#include <QList>
#include <QPointF>
#include <QVector>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>

class QPainter;
class QScrollBar;

// A grid label placed by the graph paper: its text and the box it is drawn in.
struct GraphPaperLabel
{
    QRect box;
    QString text;
};

// A curve of points joined by lines on a scaled, scrollable sheet of graph paper, edited with mouse
// and keys. Paper coordinates are doubles in the caller's unit with y up; pixels are integers with
// y down. Everything is drawn into a back buffer that the paint event copies to the screen.
//
// The paper owns the points and lines in its lists: points are copied in, and a point or line
// leaves its list only to be destroyed.
class GraphPaper : public QWidget
{
    Q_OBJECT
public:
    // Codes of graphPaperChanged.
    enum Notification : int {
        CursorMoved = 0,
        LeftPress = 1,
        RightPress = 2,
        ShiftLeftPress = 3,
        ShiftRightPress = 4,
        ControlLeftPress = 5,
        ControlRightPress = 6,
        PointMoved = 7,
        PointDeleted = 8,
        PointSelected = 9,
        CornerChamfered = 10,
        LineSelected = 11,
        UndoPerformed = 12,
        DoubleClick = 13,
    };
    // Editing modes.
    enum Mode : int { SelectMode = 0, DeleteMode = 1, SelectLineMode = 2, HiddenPointsMode = 3 };

    static constexpr double zoomInFactor = 0.9;
    static constexpr double zoomOutFactor = 0.9;

    explicit GraphPaper(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GraphPaper() override;

    // Connects the bars' value changes to the scroll handlers, which read them as thousandths.
    void setScrollBars(QScrollBar *horizontal, QScrollBar *vertical);

    // Options the paper only stores or answers.
    virtual bool optionQueryA() const { return true; }
    virtual bool optionQueryB() const { return true; }
    virtual bool optionQueryC() const { return true; }
    virtual void setAuxFlag(bool on) { m_auxFlag = on; }
    virtual bool auxFlag() const { return m_auxFlag; }
    virtual void setAuxMode(int value) { m_auxMode = value; }
    int auxMode() const { return m_auxMode; }
    virtual void setAuxOption(bool on) { m_auxOption = on; }
    bool auxOption() const { return m_auxOption; }
    virtual void setAuxValue(int value) { m_auxValue = value; }
    int auxValue() const { return m_auxValue; }
    virtual void setAuxColor(const QColor &colour) { m_auxColor = colour; }
    virtual void setAuxColor2(const QColor &colour) { m_auxColor2 = colour; }
    QColor auxColor() const { return m_auxColor; }
    QColor auxColor2() const { return m_auxColor2; }

    // Options.
    virtual void setDeleteDirectly(bool on) { m_deleteDirectly = on; }
    virtual bool deleteDirectly() const { return m_deleteDirectly; }
    virtual void setShowEndPoints(bool on) { m_showEndPoints = on; }
    virtual bool showEndPoints() const { return m_showEndPoints; }
    virtual void setPointsMovable(bool on) { m_pointsMovable = on; }
    bool pointsMovable() const { return m_pointsMovable; }
    virtual void setMode(int mode) { m_mode = mode; }
    virtual int mode() const { return m_mode; }
    virtual void setEqualScale(bool on) { m_equalScale = on; }
    bool equalScale() const { return m_equalScale; }
    virtual void setReusePoints(bool on) { m_reusePoints = on; }
    bool reusePoints() const { return m_reusePoints; }
    virtual void setClosed(bool on) { m_closed = on; }
    bool closed() const { return m_closed; }
    virtual bool snapToGrid() const { return m_snapToGrid; }
    virtual void setSnapToGrid(bool on) { m_snapToGrid = on; }
    virtual bool showGrid() const { return m_showGrid; }
    virtual void setShowGrid(bool on) { m_showGrid = on; }
    virtual void setStyle(const GraphPaperStyle &style) { m_style = style; }
    const GraphPaperStyle &paperStyle() const { return m_style; }

    // Grid and snap steps, paper units.
    virtual void setSnapStep(double step);
    virtual void setSnapSteps(double x, double y);
    virtual void setGridStep(double step);
    virtual void setGridSteps(double x, double y);
    double gridStepX() const { return m_gridStepX; }
    double gridStepY() const { return m_gridStepY; }
    double snapStepX() const { return m_snapStepX; }
    double snapStepY() const { return m_snapStepY; }

    // Labels.
    virtual void setShowYLabels(bool on) { m_showYLabels = on; }
    virtual void setShowXLabels(bool on) { m_showXLabels = on; }
    bool showXLabels() const { return m_showXLabels; }
    bool showYLabels() const { return m_showYLabels; }
    // The title and axis labels, of a motor's file too, are kept to a line's bound.
    virtual void setYAxisLabel(const QString &text);
    virtual void setYLabelDecimals(int decimals) { m_yLabelDecimals = decimals; }
    virtual void setXAxisLabel(const QString &text);
    virtual void setXLabelDecimals(int decimals) { m_xLabelDecimals = decimals; }
    virtual void setTitle(const QString &text);
    QString title() const { return m_title; }
    QString xAxisLabel() const { return m_xAxisLabel; }
    QString yAxisLabel() const { return m_yAxisLabel; }

    // View: the content extent, the paper area shown and its scale.
    virtual void setDataBounds(double x, double y, double width, double height);
    virtual double dataHeight() const { return m_dataHeight; }
    virtual double dataWidth() const { return m_dataWidth; }
    virtual double dataY() const { return m_dataY; }
    virtual double dataX() const { return m_dataX; }
    // Origin (paper point at the plot's lower left corner) and size of the view; no redraw.
    virtual void setView(double x, double y, double width, double height);
    virtual void viewAllData();
    double originX() const { return m_originX; }
    double originY() const { return m_originY; }
    double viewWidth() const { return m_viewWidth; }
    double viewHeight() const { return m_viewHeight; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double zoom() const { return m_zoom; }
    virtual bool zoomOut(double factor);
    virtual bool zoomIn(double factor);

    // Layout: margins, plot rectangle, scale and grid positions.
    virtual void layoutPaper();
    virtual void computeMargins();
    virtual void computeScale();
    virtual void alignGrid();
    QRect plotRect() const { return m_plotRect; }
    int leftMargin() const { return m_leftMargin; }
    int bottomMargin() const { return m_bottomMargin; }
    int gridPixelX() const { return m_gridPixelX; }
    int gridPixelY() const { return m_gridPixelY; }
    int firstColumn() const { return m_firstColumn; }
    int lastColumn() const { return m_lastColumn; }
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    double firstColumnValue() const { return m_firstColumnValue; }
    double firstRowValue() const { return m_firstRowValue; }
    // The grid labels that fit without overlapping their predecessor, in drawing order.
    QVector<GraphPaperLabel> yGridLabels() const;
    QVector<GraphPaperLabel> xGridLabels() const;

    // Mapping between paper and pixels. paperToPixel places the point's screen position and hit box;
    // pixelToPaper sets x and y from the screen position, snapped to the snap steps with snap and
    // snapToGrid set (locks do not apply).
    virtual void paperToPixel(GPoint &point) const;
    virtual void pixelToPaper(GPoint &point, bool snap) const;

    // Drawing: refresh(true) redraws the back buffer, refresh(false) only repaints it.
    virtual void refresh(bool rebuild);
    virtual void render();
    const QPixmap &backBuffer() const { return m_backBuffer; }
    virtual void drawSamplePlot();
    virtual void drawSampleCross();

    // Points and lines.
    const QList<GPoint *> &points() const { return m_points; }
    const QList<GLine *> &lines() const { return m_lines; }
    virtual GPoint *findPoint(double x, double y) const;
    // Adds a copy of the point, or with reusePoints the existing point at its place; null for a
    // point that is not finite.
    virtual GPoint *addPoint(const GPoint &point);
    virtual GPoint *addPointAt(double x, double y);
    // Adds the points in their order as addPointAt does, fitting the data to them once: a curve of
    // many points takes time in proportion to them.
    void addPointsAt(const QVector<QPointF> &points);
    // Inserts a new point at index (before) or index + 1; its position, or -1 when that lies outside
    // the list.
    virtual int insertPoint(double x, double y, bool before, int index);
    virtual void fitDataToPoints();
    virtual GLine *addLine(const GPoint &a, const GPoint &b);
    virtual GLine *addLineAt(double x1, double y1, double x2, double y2);
    virtual bool linesAtPoint(const GPoint *point, GLine *&first, GLine *&second) const;
    virtual void rebuildLines();
    virtual void clearAll();

    // Selection.
    GPoint *selectedPoint() const { return m_selectedPoint; }
    int selectedIndex() const { return m_selectedIndex; }
    GLine *selectedLine() const { return m_selectedLine; }
    GPoint *hitPoint() const { return m_hitPoint; }
    int hitIndex() const { return m_hitIndex; }
    const GPoint &mousePoint() const { return m_mousePoint; }
    bool pendingSelect() const { return m_pendingSelect; }
    virtual void selectPoint(int index);
    // The next point added at (x, y) becomes the selected point.
    virtual void selectWhenAdded(double x, double y);
    virtual void setPendingSelect(bool on) { m_pendingSelect = on; }
    virtual bool hitTest(int px, int py);
    virtual bool selectLineAt();

    // Editing.
    virtual bool moveSelectedPoint(double x, double y, bool apply);
    virtual bool editSelectedLine(const GLineChange &change);
    virtual bool chamferSelectedPoint(double radius, int segments);
    virtual bool removePoint(GPoint *point);
    virtual bool deleteSelectedPoint();
    virtual void pushUndo();
    virtual void performUndo();
    int undoCount() const { return m_undoStack.count(); }

    // Dragging a point.
    virtual void grabPoint();
    virtual void releaseGrab();
    virtual void drawDragFeedback();
    virtual bool dropGrabbedPoint(const GPoint &mouse);
    bool isDragging() const { return m_dragging; }
    bool isPanning() const { return m_panning; }
    // The axes along which the pointer moved from its press to its release in the drag that moved a
    // point last; none since a press that moved nothing (a click on a point with Shift, Control or
    // Alt held reports code 7 all the same). A drop moves the point only along these axes.
    Qt::Orientations draggedAxes() const { return m_draggedAxes; }

    virtual void notifyChange(int code);

signals:
    void graphPaperChanged(int nNotificationCode);
    void cursorMoved(double x, double y);
    void leftClick(int button, double x, double y);
    void pointMoved(int ndx);
    void pointDeleted();
    void pointDeleteRequest(int ndx);
    void chamferDone();
    void undo();
    void pointSelected(int ndx);

public slots:
    void autoZoomOut();
    void toggleShowGrid();
    void toggleShowGridLabels();
    void toggleShowEndPoints();
    void toggleSnapToGrid();
    void undoLastChange();
    void zoomInDefault();
    void zoomOutDefault();
    virtual void ZoomToFit();
    virtual void horizontalScrollChanged(int npos);
    virtual void verticalScrollChanged(int npos);

protected:
    // Called by setView; does nothing here.
    virtual void viewChanged() {}

    virtual void beginPainting();
    virtual void endPainting();
    virtual void drawLabels();
    virtual void drawGrid();
    virtual void drawPoints();
    virtual void drawPoint(const GPoint &point);
    virtual void drawLines();
    virtual void drawLineBetween(GPoint &a, GPoint &b);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Without fit, the data is not fitted to the points afterwards.
    GPoint *placePoint(const GPoint &point, bool returnAppended, bool fit = true);
    void applyPendingSelect(GPoint *point);
    void selectHitPoint();
    void syncIndices();
    void forgetPoint(GPoint *point);
    void forgetAllPoints();
    void clearHit();
    void deleteLines();
    GPoint *predecessor(int index) const;
    int pixelOffset(double offset) const;
    void setMousePoint(const QPoint &pixel, bool snap);
    // The axes along which the pixel lies off the point's grab pixel.
    static Qt::Orientations axesMoved(const GPoint &grabbed, int px, int py);
    void pressOnPoint(Qt::KeyboardModifiers modifiers);
    void pressOnPaper(Qt::KeyboardModifiers modifiers);
    void deferredClick();
    void startPan(const QPoint &pixel);
    void followPan(const QPoint &pixel);

    // Options.
    bool m_deleteDirectly = false;
    bool m_showEndPoints = true;
    bool m_auxFlag = true;
    bool m_pointsMovable = false;
    int m_mode = SelectMode;
    bool m_equalScale = true;
    int m_auxValue = 0;
    int m_auxMode = 1;
    bool m_showGrid = true;
    bool m_snapToGrid = false;
    bool m_reusePoints = true;
    bool m_auxOption = true;
    bool m_closed = true;
    QColor m_auxColor;
    QColor m_auxColor2;

    // View geometry.
    double m_dataX = 0;
    double m_dataY = 0;
    double m_dataWidth = 0;
    double m_dataHeight = 0;
    double m_originX = 0;
    double m_originY = 0;
    double m_viewWidth = 0;
    double m_viewHeight = 0;
    double m_scaleX = 0;
    double m_scaleY = 0;
    double m_zoom = 1;
    QRect m_plotRect;
    bool m_layoutValid = false;

    // Grid.
    double m_gridStepX = 0;
    double m_gridStepY = 0;
    double m_snapStepX = 0;
    double m_snapStepY = 0;
    int m_gridPixelX = 0;
    int m_gridPixelY = 0;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
    int m_firstRow = 0;
    int m_lastRow = 0;
    double m_firstColumnValue = 0;
    double m_firstRowValue = 0;

    // Labels.
    QString m_title;
    QString m_xAxisLabel;
    QString m_yAxisLabel;
    bool m_showXLabels = true;
    bool m_showYLabels = true;
    int m_xLabelDecimals = 1;
    int m_yLabelDecimals = 1;
    int m_leftMargin = 0;
    int m_bottomMargin = 0;

    // Painting.
    GraphPaperStyle m_style;
    QPixmap m_backBuffer;
    std::unique_ptr<QPainter> m_painter;
    QPen m_gridPen;
    QPen m_pointPen;
    QPen m_linePen;
    QPen m_selectedLinePen;
    QPen m_selectedPointPen;
    QPen m_labelPen;

    // Panning, zooming and the deferred click.
    bool m_leftDown = false;
    bool m_panning = false;
    bool m_zoomAboutCursor = false;
    bool m_autoZoomBusy = false;
    GPoint m_panStart;
    double m_panStartOriginX = 0;
    double m_panStartOriginY = 0;
    bool m_clickArmed = true;
    QTimer m_clickTimer;

    // Editing.
    QList<GPoint *> m_points;
    QList<GLine *> m_lines;
    GUndoStack m_undoStack;
    GPoint m_mousePoint;
    GPoint *m_hitPoint = nullptr;
    int m_hitIndex = -1;
    GPoint *m_selectedPoint = nullptr;
    int m_selectedIndex = -1;
    GLine *m_selectedLine = nullptr;
    GPoint m_selectionMemory;
    bool m_pendingSelect = false;
    QList<GPoint *> m_grabList;
    bool m_dragging = false;
    Qt::Orientations m_draggedAxes;
};
