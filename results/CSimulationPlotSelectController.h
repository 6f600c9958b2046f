#pragma once

#include "appstate/GraphCurveStyle.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "motors/CGraphDatabase.h"
#include "results/QwtPlotManager.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class CSimulationPlotSelectDlg;
class CSimulationPlotSelectHost;
class UIComboBoxValue;

// The plot selection: what goes on the X axis and on up to four Y axes, which flight data, which
// stretch of the flight, the legend and the markers. Edits six axis records taken from the curve
// style table and the plot options in place, and saves, loads and removes named graph definitions
// in the graph database. A QWidget that is never shown; the form exists only while exec runs.
class CSimulationPlotSelectController : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AxisCount = 6; // axis 0 the X axis, 1-5 the Y axes; axis 5 has no row

    explicit CSimulationPlotSelectController(CSimulationPlotSelectHost &host);
    ~CSimulationPlotSelectController() override;

    // Runs the form modally; 1 when the user pressed "Plot graph...", the table and the options
    // then hold the choice, else 0 with everything as it was.
    virtual int exec(QWidget *parent);
    // A chooser of an axis's variable; none here.
    virtual bool showChannelChooser(GraphCurveStyle *axis);
    virtual void fillChannelCombo(UIComboBoxValue *binder);
    virtual void fillLineStyleCombo(UIComboBoxValue *binder);
    virtual void fillSymbolCombo(UIComboBoxValue *binder);
    // The shown variables of the table onto the axes, and back.
    virtual void axesFromStyleTable();
    virtual void axesToStyleTable();
    // Channel, colour and (for a Y axis) line style of an axis from the current graph record.
    virtual void readAxisFromRecord(int column, GraphCurveStyle *axis);

    GraphCurveStyle &axis(int n) { return m_axes.at(size_t(n)); }
    CSimulationPlotSelectDlg *dialog() const;
    CGraphDatabase &graphDatabase() { return m_graphDatabase; }
    QString graphName() const { return m_graphName; }

public slots:
    void axis0ShowChannelChooser() { showChooserOf(0); }
    void axis1ShowChannelChooser() { showChooserOf(1); }
    void axis2ShowChannelChooser() { showChooserOf(2); }
    void axis3ShowChannelChooser() { showChooserOf(3); }
    void axis4ShowChannelChooser() { showChooserOf(4); }
    void axis5ShowChannelChooser() { showChooserOf(5); }
    void axis0Clear() { clearAxis(0); }
    void axis1Clear() { clearAxis(1); }
    void axis2Clear() { clearAxis(2); }
    void axis3Clear() { clearAxis(3); }
    void axis4Clear() { clearAxis(4); }
    void axis5Clear() { clearAxis(5); }
    void chooseSavedGraph();
    void saveThisGraph();
    void removeThisGraph();
    // Shows the widgets that matter for the current choice and enables the time edits.
    void setUIFeedback();
    void showHelpPage();

private:
    void showChooserOf(int n);
    void clearAxis(int n);
    void connectButtons();
    void setUpDataSource();
    void bindAxes();
    void bindOptions();
    template<class Widget, class Binder, class Value>
    Binder *bind(const QByteArray &name, Value *value, bool feedback = false);
    void fillStretchCombo(UIComboBoxValue *binder, bool start) const;
    void storeDataSource();
    int findGraph();
    void writeGraphFields();

    CSimulationPlotSelectHost &m_host;
    QPointer<CSimulationPlotSelectDlg> m_dialog;
    UIDataMapList m_binders;
    std::array<GraphCurveStyle, AxisCount> m_axes;
    CGraphDatabase m_graphDatabase;
    QString m_graphName;
    bool m_originalSingleGrid = false; // no widget shows it, a loaded graph may change it
    QwtPlotManager m_plotManager;
};
