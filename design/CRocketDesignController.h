#pragma once

#include "design/CComponentEditor.h"
#include "design/CutPlace.h"
#include "design/SelectionInfo.h"
#include "foundation/widgets/UIDataMapBase.h"
#include "model/CRocketPart.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class COrvexDoc;
class CPolynomialData;
class CPolynomialTable;
class CRocket;
class CRocketDesignHost;
class CRocketPartDefaults;
class CRocketPartNode;
class CRocketPartTree;
class CRocketStageParts;
class CSimulationAeroServer;
class QMenu;
class QTreeWidgetItem;
class UIComboBoxValue;

// The controller of the main window's design pages: the design attributes, the component tree
// with its buttons, the known masses and the coefficient override tables of the open design's one
// rocket. It keeps the tree's selection with what may be done with it, changes the stage count,
// owns the part defaults and the one open component editor. Never shown; its binders are its
// children. Widgets of the window are found by their object names. GUI thread only.
class CRocketDesignController : public QWidget
{
    Q_OBJECT
public:
    // The window holds the design pages; neither it nor the document is owned.
    CRocketDesignController(QWidget *mainWindow, COrvexDoc *document, QWidget *parent = nullptr);
    ~CRocketDesignController() override;

    // The program around the pages; set before initialise, not owned.
    void setHost(CRocketDesignHost *host) { m_host = host; }
    CRocketDesignHost *host() const { return m_host; }

    // Wires the tree and the buttons, binds the design pages to the rocket and loads the part
    // defaults. Once, after the window exists.
    void initialise();
    // Every binder shows its value again (after a design was read or begun).
    void refreshBoundValues();
    // Deletes every binder (at exit).
    void deleteBoundValues();
    // True while a component editor is open.
    bool isEditingComponent() const { return m_editor != nullptr; }
    CComponentEditor *editor() const { return m_editor; }
    // The open design's parts are about to go: an open editor closes, its part left as edited, and
    // the part last cut is forgotten.
    void closeEditorOfGoingDesign();

    // Fills the record for the node: what is selected and what may be done with it.
    void analyseSelection(SelectionInfo &info, CRocketPartNode *node);
    const SelectionInfo &selection() const { return SelInfo; }

    QWidget *mainWindow() const { return m_mainWindow; }
    COrvexDoc *document() const { return m_document; }
    CRocket *rocket() const;
    CRocketPartTree *partTree() const;
    CRocketPartDefaults *partDefaults() const { return m_partDefaults.get(); }
    const UIDataMapList &boundValues() const { return m_binders; }
    // Every field of the design pages still holding a typed text takes it, as leaving it does; then,
    // while fields hold entries that were not taken (a text that is not a number, in the pages or the
    // coefficient tables), a message under the title names each and the first is shown: true. A
    // design is not written while its pages show what it does not hold.
    bool refusesUntakenEntries(const QString &title);

    // Adds a new part of the type (a ring's usage code) where the selection of info implies and
    // opens its editor; false, with a message, while an editor is open or for an unknown type.
    bool createEditor(int type, int code, SelectionInfo &info);
    // A new part of the type with the open rocket and the next serial number, held by no list.
    CRocketPart *createPart(int type, int code, SelectionInfo &info);
    // The list a new part goes into; may ask whether it belongs to a selected sub-assembly.
    CRocketPartList *targetListFor(SelectionInfo &info, CRocketPart *newPart);
    // Puts the part into its list by the placement rules.
    void insertNewPart(CRocketPart *part, SelectionInfo &info);
    // Makes the editor of the part's kind the open one; false, with a message, for a kind without
    // an editor.
    bool createEditor(CRocketPart *part, SelectionInfo &info);
    // An existing part's editor, or a new part's, which the views show before its editor opens.
    enum class EditorOpening { ExistingPart, NewPart };
    // Runs the editor just created: its dialog opens on the main window, its end comes through
    // changesSaved or changesDiscarded.
    void startEditor(EditorOpening kind);

    // Whether the part, and a sub-assembly's parts, may go to the selection; in paste mode also
    // not onto itself, its own parts or the part it is attached to already.
    virtual bool canInsertParts(SelectionInfo &info, const CRocketPartList &parts);
    virtual bool canInsertPart(SelectionInfo &info, CRocketPart *part);
    // Paste mode, then canInsertParts of the record's parts; false without a record.
    virtual bool canPasteParts(CRocketStageParts *parts);
    // The first of the parts (or of a sub-assembly's parts) that may not go to the selection, named
    // with the selection, as a paste refused for it says; empty when every part may go there.
    QString misplacedPartText(SelectionInfo &info, const CRocketPartList &parts);
    // Tells the user that the clipboard's parts are not pasted, and why.
    void refusePaste(const QString &reason) const;
    // Deletes the selected part as delSelected does, after the tree put its copy on the clipboard
    // as that text: a paste of the text gives it back at its place with its motors.
    void cutSelected(const QString &clipboardText);
    // Inserts the record's parts at the selection when every one may go there; true when any part
    // was placed. Parts that are not placed stay the caller's. The record read from the text of
    // the last cut gives the cut part back (see CutPlace).
    virtual bool pasteParts(CRocketStageParts *parts, const QString &clipboardText);
    virtual bool pastePartCopies(CRocketStageParts *parts);
    // Places one part: a copy, the design's part moved, or a part new to the design.
    virtual bool insertPart(SelectionInfo &info, CRocketPart *part);
    // The node that received a part shows expanded after the rebuild.
    virtual void expandInsertTarget(SelectionInfo &info);
    virtual bool movePartInList(CRocketPartList &list, CRocketPart *part, bool up);
    virtual bool movePart(SelectionInfo &info, bool up);
    // The selected fin set becomes single fins spread evenly round the body; false when it did not
    // (a message named the design file's bound the fins would pass).
    virtual bool splitFinSet();

    // The context menu of the selection: clipboard, delete and show/hide by the action mask; the
    // caller owns it.
    QMenu *buildContextMenu();

signals:
    // Closes the editor's dialog: 1 after saving, 0 after discarding.
    void stopEditor(int r);
    void componentTreeChanged();

public slots:
    // After a change of the design (0x80, 0x40 or a mass bit) the component tree shows the design as
    // it now is; 0x1 refreshes the coefficient override tables. The program's broadcast has
    // recalculated the rocket before.
    void handleRefresh(int nMask);
    // nSelection is the index of the stages combo.
    void stageCountChanged(int nSelection);
    void useKnownMassChanged(bool fUseKnownMass);
    // Every binder writes its widget into the rocket; the views refresh.
    void rocketDesignChanged();
    // The tree's selection changed.
    void stateChanged();
    // Brings the tree in line with the design, keeping the selected part and the expanded nodes:
    // only the nodes the design changed are made, moved, deleted or shown anew.
    void refreshComponentTree();
    void refreshComponentName();
    void nodeExpanded(QTreeWidgetItem *pItem);
    void nodeCollapsed(QTreeWidgetItem *pItem);
    void nodeDoubleClicked(QTreeWidgetItem *pItem, int column);
    void nodeContextMenu();
    void refreshUIFeedback();
    // The pages of the stage combinations present are enabled.
    void refreshStageCountFeedback();
    void calculateProCDChanged();
    void populateCDData();
    void populateCBData();
    void calculateProCNChanged();
    void populateCNaData();
    void populateCPData();
    void editSelected();
    void delSelected();
    void moveUp();
    void moveDown();
    void showhideComponent();
    void splitComponent();
    // Runs the cluster wizard on the selected tube and, when finished, makes the cluster.
    void clusterWizard();
    void addBodyTube();
    void addBulkhead();
    void addCenteringRing();
    void selectFinType();
    void addEngineBlock();
    void addFinSet();
    void addCustomFinSet();
    void addRingTail();
    void addTubeFinSet();
    void addInsideTube();
    void addLaunchLug();
    void addMassObject();
    void addNoseCone();
    void addParachute();
    void addSleeve();
    void addStreamer();
    void addSubassembly();
    void addTransition();
    void addTubeCoupler();
    void addExternalPod();
    void changesSaved();
    void changesDiscarded();
    void postDropProcess();

protected:
    // A new editor controller of the part's kind; null for a kind without one.
    virtual CComponentEditor *makeEditor(CRocketPart *part);

private:
    // The coefficient override grids of one coefficient.
    enum class Coefficient { Cd, Cb, CNa, CP };

    // The window's widget of that object name; null when there is none. Found once: a search walks
    // every object of the window, and a refresh asks for dozens of widgets.
    template <class T> T *widget(const char *name) const
    {
        if (!m_mainWindow)
            return nullptr;
        QPointer<QObject> &known = m_knownWidgets[name];
        if (auto *found = qobject_cast<T *>(known.data()))
            return found;
        T *found = m_mainWindow->findChild<T *>(QString::fromLatin1(name));
        known = found;
        return found;
    }
    void bindDesignAttributes();
    void bindCoefficientGrids(Coefficient coefficient);
    // The grid and the rocket table of a coefficient and stage combination (0 "3", 1 "32", 2 "321").
    CPolynomialTable *grid(Coefficient coefficient, int combination) const;
    CPolynomialData *table(Coefficient coefficient, int combination) const;
    // Fills the table of the current page of the coefficient's tab widget.
    void populateCurrentGrid(Coefficient coefficient);
    // The automatic fills of the empty tables of both coefficients of a tab widget.
    void fillEmptyTables(Coefficient first, Coefficient second);
    void fillTable(CSimulationAeroServer &server, Coefficient coefficient, int combination);
    void refreshGridRows(int combination);
    // The record's stage flags and the stage number from the node's stage node.
    void setStageOfNode(SelectionInfo &info, CRocketPartNode *node) const;
    // The selection's mask bits of a part of the type.
    int32_t maskOfType(SelectionInfo &info, int32_t type) const;
    // The sustainer's list does not begin with a nose cone.
    bool sustainerAcceptsNoseCone() const;
    // Pastes the record's parts as themselves or as copies.
    bool pasteRecord(CRocketStageParts *parts, bool copies, const QString &clipboardText);
    // Whether the design may take the parts, of which devices are parachutes or streamers (the
    // parts of the lists' trees): when it would then pass a bound of the design file, a message
    // names the bound and nothing may be added.
    bool admitsParts(int parts, int devices) const;
    bool admitsParts(const CRocketPartList &parts) const;
    // True for no problem; else the message names the bound the add would pass.
    bool admitted(const QString &boundProblem) const;
    // Whether the parts pass the checks of an open (simulation/DesignChecks); when they do not, a
    // message names what is refused and nothing is pasted.
    bool pasteAdmitsValues(const CRocketPartList &parts) const;
    // An add slot: a copy of the selection at the tree's current node, with the insert mode.
    void addPartFromSelection(int type, int code, int insertMode);
    void connectButtons();
    // The stage list the selection's stage flags name.
    CRocketPartList &stageListOf(const SelectionInfo &info);
    // The stage nodes of the design's stage count, each with the nodes of its list's parts (see
    // PartTreeSync); true when nodes were made, moved or deleted.
    bool syncStageNodes(CRocketPartTree &tree, CRocket &design);
    // The rocket's DisplayFlags bit of a stage node's value.
    static int32_t stageExpansionBit(int stageValue);
    // Restores the stage count after a refusal.
    void keepStageCount(int32_t count);
    // Forgets the editor after its end, later deleting it with its dialog.
    void releaseEditor();
    // Nothing points at the part or a part below it any more: the selection and the tree's nodes
    // forget them (before the part is deleted).
    void forgetPart(CRocketPart *part);
    // The node of the part becomes current; else the stage node of the selection's stage.
    void selectPartOrStage(CRocketPart *part);

    QWidget *m_mainWindow;
    mutable QHash<const char *, QPointer<QObject>> m_knownWidgets;
    COrvexDoc *m_document;
    CRocketDesignHost *m_host = nullptr;
    SelectionInfo SelInfo;
    UIDataMapList m_binders; // children of the controller, in the order made
    UIComboBoxValue *m_stageCountBinder = nullptr;
    QPointer<CComponentEditor> m_editor; // owned
    std::unique_ptr<CRocketPartDefaults> m_partDefaults;
    CRocketPart *m_partToSelect = nullptr; // not owned
    CutPlace m_cut;
    // The masks of the refreshes received since a new part's editor began to open.
    int m_refreshedWith = 0;
    CRocketPart *m_partBeforeEditor = nullptr; // the selection's part when the editor was made
};
