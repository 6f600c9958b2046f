#pragma once

#include "ui_ViewControlButtonBar.h"

#include <QWidget>

class CRocket;

// The strip of view controls above a rocket drawing: picture combos for the view and the stages
// shown, the 3-D camera buttons, the 2-D zoom buttons and the distance measuring tool. It shows the
// rocket's choice and tells its owner what the user chose; the owner wires the buttons.
class ViewControlButtonBar : public QWidget, public Ui_ViewControlButtonBar_gui
{
    Q_OBJECT
public:
    // Items of the measuring unit list, in order.
    enum MeasureUnitItem : int { MeasureInches, MeasureMillimeters, MeasureFeet, MeasureCentimeters };

    // Checks the opacity and track-ball buttons from the application's settings.
    explicit ViewControlButtonBar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Fills and connects both picture combos; the owner calls it once.
    void setupCombos();
    // Shows the rocket's view type and stage count, those of the component editor with the
    // editor flag. A value no item carries leaves that combo as it was.
    void refreshState(const CRocket *rocket, bool editor);

    // The style sheet that shows an image file of ":/images/" as the combo's whole face.
    static QString pictureStyle(const QString &imageFile);

public slots:
    void viewAs_Changed(int index);
    void viewStage_Changed(int index);
    void measureUnitChanged(int index);

signals:
    void viewAs_2Dplan();
    void viewAs_2Dbase();
    void viewAs_2Dtop();
    void viewAs_3D();
    void viewStages1();
    void viewStages2();
    void viewStages3();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show3DButtons(bool visible);
    void showZoomButtons(bool visible);
    void showMeasuredDistance();

    // The measuring help as written; the label shows as much of it as its room holds.
    QString m_measureHelp;
};
