#pragma once

#include "dbtools/CPresetsDatabaseController.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "motors/CEngineFilter.h"
#include "render2d/CRender.h"
#include "simsetup/CSimulationPrepBase.h"
#include "simsetup/MountLoadoutSnapshot.h"

#include <QList>

#include <memory>
#include <vector>

class C6DOFPrepDlg;
class CEngineSet;
class CRocket;
class CSimulation;
class CSimulationEvent;
class CEngine;
class CBodyTube;
class CSimulationPrepHost;
class CSimulationRecDlg;
class QLineEdit;
struct LaunchConditionRefusal;
class QzanView;

// Runs the 6-DOF set-up dialog for one simulation definition: binds every field to the definition
// in the user's units, draws the rear views with the selected mounts highlighted, checks the loadout
// before a run and tells the caller how the dialog was left. Anything but OK, Launch or Flight
// profile puts the definition and the motor mounts back as they were.
class C6DOFPrepController : public CSimulationPrepBase
{
    Q_OBJECT
public:
    explicit C6DOFPrepController(CSimulationPrepHost *host);
    ~C6DOFPrepController() override;

    int exec(SimulationDefinition *definition, const QString &comments) override;

    // The open dialog (only during exec) and its binders, for the slots and tests.
    C6DOFPrepDlg *setUpDialog() const { return dialog; }
    CSimulationRecDlg *recommendationDialog() const { return recommendDialog; }
    const UIDataMapList &binderList() const { return binders; }
    // The binder of a key of the binding table, or null.
    UIDataMapBase *binder(const QString &key) const;
    CPresetsDatabaseController &launchSitePresetController() { return launchSitePresets; }
    CPresetsDatabaseController &windTablePresetController() { return windTablePresets; }
    CPresetsDatabaseController &uncertaintyPresetController() { return uncertaintyPresets; }
    CRender &preview() { return previewRender; }
    // The recommendation's default launch guide length and whether it is in metres.
    int defaultGuideLength() const { return m_defaultGuideLength; }
    bool guideLengthInMetres() const { return m_guideInMetres; }
    bool smallerDiametersIncluded() const { return includeSmallerDiameters; }
    // The help topic of a page of the tab widget.
    static QString helpTopic(int page);

signals:
    void done(int resp);
    void engineLoadoutChanged();

public slots:
    void tabBarCheck(int index);
    void okClicked();
    void launchClicked();
    void flightProfileClicked();
    void recommendMotorClicked(bool fRecommendedValues);
    void recommendMotorDefault();
    void recommendMotorCustom();
    void launchSliderChange(int value);
    void smallDiaUse(int Val);
    void engineSetChanged(int nMountSerialNo);
    void engineSetSelected(int nMountSerialNo);
    void engineSetsSelected();
    virtual void showHelp();
    virtual void whatsThis();
    virtual void newLaunchSiteLoaded();
    virtual void newWindTableLoaded();
    virtual void newUncertaintySetLoaded();
    virtual void presetsRemoved();
    virtual void GUI_to_Value();
    virtual void readKMLFile();

protected:
    virtual void bind();

private:
    struct DefinitionCopy;
    struct DesignState;

    CRocket *rocket() const;
    void createDialogs();
    void connectDialogs();
    void computeDefaultGuideLength();
    void takeSnapshot();
    void restoreSnapshot();
    void setStagingLabels();
    void bindValuesWithUnits(int first, int last);
    void bindPlainValues(int first, int last);
    void bindPresets(CPresetsDatabaseController &presets, const char *settingKey, const QString &key,
                     const char *chooseButton, const char *saveButton, const char *removeButton);
    void fillRecommendationDialog();
    void prepareRearViews();
    void drawRearViews();
    // Names the stages that stay on the pad, without motors, under the loadout table.
    void showStageChoice();
    // The rear view of the stage selection (1 to 3), laid out for its view's size.
    void drawRearView(int selection);
    bool preRunCheck();
    // Writes every field into the definition; false, naming them, while fields hold texts that are
    // not numbers or launch conditions lie outside their ranges: the dialog stays open.
    bool takeValues();
    // Brings the longitude into its range and names every launch condition outside its range, in
    // the units its field shows, showing the first such field; false when one is.
    bool launchConditionsHold();
    // Names the launch conditions outside their ranges after a preset was loaded.
    void nameRefusedPresetValues();
    QString refusalText(const std::vector<LaunchConditionRefusal> &refusals) const;
    // The line edit of a binding key's field, or null.
    QLineEdit *fieldEdit(const QString &key) const;
    void saveTableSettings();
    bool takeValuesForRun();
    void showValues();
    // Editing a simulation, OK is greyed until the user changes something in the dialog.
    void offerOkOnEdits();
    // The recommended-motor search.
    void fillManufacturers();
    QList<CSimulation *> firstPass(bool recommendedValues, int guideLength);
    void loadCandidate(CBodyTube &sustainerMount, const CEngine &motor);
    bool searchConditionsHold(bool recommendedValues, int guideLength);
    void applyRecommendedConditions(SimulationDefinition &conditions, int guideLength) const;
    QList<CSimulation *> secondPass(const QList<CSimulation *> &flown) const;
    void takeOutPreviousCandidates(const QList<CSimulation *> &previous);

    CSimulationPrepHost *m_host = nullptr;
    UIDataMapList binders;
    C6DOFPrepDlg *dialog = nullptr;
    CSimulationRecDlg *recommendDialog = nullptr;
    CRender previewRender;
    QList<CEngineSet *> engineSetSnapshot;
    // The mounts exactly as they were, put back after the snapshot's reload.
    MountLoadoutSnapshot m_exactLoadouts;
    CPresetsDatabaseController launchSitePresets;
    CPresetsDatabaseController windTablePresets;
    CPresetsDatabaseController uncertaintyPresets;
    CEngineFilter engineFilter;
    bool includeSmallerDiameters = false;
    int m_defaultGuideLength = 3;
    bool m_guideInMetres = false;
    std::unique_ptr<DefinitionCopy> m_original;
};
