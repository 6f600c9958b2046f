#pragma once

#include "design/HeldBackValues.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class COrvexDoc;
class CPartsDatabase;
class CRender;
class CRocketDesignHost;
class CRocketPart;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QzanView;
class RktRender3D;
class UIComboBoxValue;
class ViewControlButtonBar;

// The base of the component editor controllers: one instance edits one part of the open design in
// place through its dialog. Every bound widget writes into the part at once; Cancel puts back the
// copies the binders took when the editor opened. The dialog shows the rocket in a 2-D and a 3-D
// preview page. The design window controller creates the editor, runs it and deletes it once it
// has signalled changesSaved or changesDiscarded; the editor never closes itself. Never shown.
class CComponentEditor : public QWidget
{
    Q_OBJECT
public:
    // The part is not owned; className names the editor's settings ("CBodyTube", ...).
    CComponentEditor(CRocketPart *part, const QString &className, QWidget *parent = nullptr);
    ~CComponentEditor() override;

    CRocketPart *part() const { return m_part; }
    QString className() const { return m_className; }
    QString helpTopic() const { return m_helpTopic; }
    // The part was created just before its editor opened; discarding the editor removes it.
    Q_INVOKABLE bool isNewComponent() const { return m_newComponent; }
    void setNewComponent(bool isNew) { m_newComponent = isNew; }
    Q_INVOKABLE bool partOfExternalPod() const { return m_partOfExternalPod; }
    Q_INVOKABLE CRocketPart *owningExternalPod() const { return m_owningPod; }
    // The editor's dialog once buildDialog made it; null before.
    QDialog *dialog() const { return m_dialog; }
    // The program around the editor: refreshes, help pages, lighting; not owned, may be null.
    void setHost(CRocketDesignHost *host) { m_host = host; }
    CRocketDesignHost *host() const { return m_host; }
    // The design's document, whose file's bounds an editor that brings parts in holds (DesignBounds);
    // not owned, may be null.
    void setDocument(const COrvexDoc *document) { m_document = document; }
    const COrvexDoc *document() const { return m_document; }
    const UIDataMapList &binders() const { return m_binders; }
    // A binder made for the dialog, with the editor as parent.
    void appendBinder(UIDataMapBase *binder) { m_binders.append(binder); }
    int page2D() const { return m_page2D; }
    int page3D() const { return m_page3D; }
    QzanView *view2D() const { return m_view2D; }
    const CRender *drawing2D() const { return m_render2D.get(); }
    RktRender3D *view3D() const { return m_view3D.get(); }
    // True while handleRefresh runs.
    bool isRefreshing() const { return m_refreshing; }

    // While an operation on the editor runs (its opening, a refresh, a database choice, OK or
    // Cancel), an OK or Cancel that arrives (a refresh lets queued keys and clicks through) waits:
    // the first of them is taken from the event loop once the last operation has ended, unless the
    // editor has ended by then. An ended editor takes neither again.
    class Operation
    {
    public:
        explicit Operation(CComponentEditor &editor);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        QPointer<CComponentEditor> m_editor;
    };
    // The editor has signalled changesSaved or changesDiscarded, or its design went.
    bool hasEnded() const { return m_ended; }
    // The part's design is about to go: the editor ends without touching the part again and
    // signals nothing; the design window closes its dialog and deletes it.
    void abandon();

    // The steps the design window runs, in this order, to open the editor.
    virtual void releaseViews();
    virtual void findOwningPod();
    virtual bool buildDialog(QWidget *parent);
    virtual void restoreScreenMetrics();
    virtual void saveOriginalValues();
    virtual void loadValues();
    // The part as the open dialog first shows it, after the writes of opening; Cancel asks only when
    // the part differs from it.
    void takeOpeningSnapshot();

    virtual bool mapPartID();
    virtual bool mapFinshCode();
    virtual bool mapMassData();
    virtual bool mapColorData();
    virtual bool mapTextureData();
    virtual bool mapMaterial();
    virtual bool mapLocationMode();
    virtual void saveScreenMetrics();
    virtual void saveSplitterMetrics(QSplitter *splitter);
    virtual void restoreSplitterMetrics(QSplitter *splitter);
    // The preview pages in the form's "mainViewStack"; 0, or -1 without the stack.
    virtual int connectViews();
    virtual int disconnectViews();
    // Binds the widgets prefix + key + "Label"/"Edit"/"Units"/"Slider"/"Dial" to the part's numeric
    // element key (limits in the stored unit); false when nothing was bound.
    virtual bool mapValueWithUnits(const QString &prefix, const QString &key, double min, double max, bool fine);
    virtual void reportWarning(const char *function, const char *message);
    virtual bool storeValues();
    virtual void restoreOriginalValues();
    // Lets the user pick a body tube of the body tube database: sizes in mm; true when one was picked.
    virtual bool chooseBodyTube(double *outerDiameter, double *innerDiameter, double *shoulderLength,
                                QString *material);
    virtual bool chooseBodyTubeSize(double *outerDiameter, double *innerDiameter, double *shoulderLength);
    // Fills a material combo with the materials of the kind; false for a null binder.
    bool fillMaterialCombo(UIComboBoxValue *binder, int kind, bool withNew);
    // The same for a combo bound to the material's name: an empty entry, then each name as its value.
    bool fillMaterialNames(UIComboBoxValue *binder, int kind);

signals:
    void refresh(int nMask = -1);
    void changesSaved();
    void changesDiscarded();
    void databaseChoiceMade();
    void refreshName();
    void editorClosing();

public slots:
    virtual void setUIFeedback();
    void viewAs_2Dplan();
    void viewAs_2Dtop();
    void viewAs_2Dbase();
    void viewAs_3D();
    void viewStages1();
    void viewStages2();
    void viewStages3();
    void handleRefresh(int nMask);
    virtual void componentChanged();
    void decorationChanged();
    void handleMaterialChange();
    void chooseFromDatabase();
    void saveToDatabase();
    void markAsCustom();
    void nameChanged();
    void massChanged();
    void textureBrowse();
    void okButtonClicked();
    void cancelButtonClicked();
    void helpButtonClicked();
    void handleLocationModeChanges();
    void exportTemplateClicked();
    void whatsThisClicked();

protected:
    // Composes a drawing that waited for the dialog to show.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // After the part took a database record and recalculated its mass: what typing the record's
    // values would also recompute (a descent rate, a pivot point). Nothing here.
    virtual void recalculateAfterDatabaseChoice() {}
    void setDialog(QDialog *dialog) { m_dialog = dialog; }
    void setHelpTopic(const char *topic) { m_helpTopic = QString::fromLatin1(topic); }
    // The dialog's descendant of that name and class; null when there is none.
    template <class T> T *find(const QString &name) const
    {
        return m_dialog ? m_dialog->findChild<T *>(name) : nullptr;
    }
    template <class T> T *find(const char *name) const { return find<T>(QString::fromLatin1(name)); }
    // Appends a binder made for the dialog and connects its valueChanged to the slot.
    // A number the part's checks refuse is taken back out of the part before the slot runs.
    template <class Slot> UIDataMapBase *addBinder(UIDataMapBase *binder, Slot slot)
    {
        m_binders.append(binder);
        connect(binder, &UIDataMapBase::valueChanged, this, [this, binder] { m_heldBack.admit(m_part, binder); });
        connect(binder, &UIDataMapBase::valueChanged, this, slot);
        return binder;
    }
    // True in a slot that a binder's valueChanged runs when the part's checks held the binder's
    // number back: the part did not change, so nothing follows from it.
    bool senderHeldBack() { return m_heldBack.holds(qobject_cast<UIDataMapBase *>(sender())); }
    // Asks the program for a refresh of the views.
    void forceRefresh(int nMask);
    // The member behind the part's element of that name; null when the part has none.
    template <class T> T *element(const char *key) const { return static_cast<T *>(elementAddress(key)); }
    void *elementAddress(const char *key) const;
    // The axial length (mm) of the part this one is attached to; fallbackMm without one.
    double parentLengthMm(bool skipSubAssemblies, double fallbackMm) const;

private:
    enum class PendingEnd { None, Ok, Cancel };

    // A texture file chosen where no texture is looked for, or hidden by another file of its name, is
    // named at once with where textures are looked for.
    void tellWhereTheTextureIsLookedFor(const QString &chosen) const;

    // Whether the end may run now: false when the editor has ended; while an operation runs, false,
    // the end kept for later unless an earlier one is; false too when an earlier end waits, which
    // is then taken in its place.
    bool mayEndNow(PendingEnd end);
    // Takes the end kept for later, unless an operation runs again or the editor has ended.
    void takePendingEnd();
    // Signals the end of the editor, once.
    void end(bool saved);
    // OK's work: the values taken and checked, and the editor ended when they pass.
    void saveChanges();

    void showEditedStage();
    void setEditorViewType(int type);
    void setEditorStageCount(int count);
    void rebuild2D(int viewType);
    // The part's calculated mass shown for the rocket recalculated, the dialog laid out for it.
    void showCalculatedMass(CRocket &rocket);
    // Lays the dialog out before the 2-D view is composed.
    void settleBefore2D();
    // The drawing that waited for its view to show, composed for the dialog as laid out.
    void composeDue2D();
    // Ends every connection the editor made to the views, the view bar and the program's refreshes.
    void dropViewConnections();
    bool partChangedSinceOpening() const;
    void closeClassDatabase();
    // The current record of the database names a material no catalogue holds: named in a message.
    bool namesUnknownMaterial(const CPartsDatabase &database);
    bool fillMaterialList(UIComboBoxValue *binder, int kind, bool withNew, bool byName);
    // The template export of one kind; false, with the message, on failure.
    bool writeSvgTemplate(const QString &file, QString &message);
    bool writeCsvTemplate(const QString &file, QString &message);
    bool writeStlTemplate(const QString &file, QString &message);

    CRocketPart *m_part;
    QString m_className;
    QString m_topPaneKey;
    QString m_bottomPaneKey;
    QString m_helpTopic;
    QPointer<QDialog> m_dialog;
    CRocketDesignHost *m_host = nullptr;
    const COrvexDoc *m_document = nullptr;
    UIDataMapList m_binders; // children of the editor, in the order made
    HeldBackValues m_heldBack;
    bool m_newComponent = false;
    bool m_partOfExternalPod = false;
    CRocketPart *m_owningPod = nullptr;
    std::unique_ptr<RktRender3D> m_view3D;
    int m_page3D = 0;
    std::unique_ptr<CRender> m_render2D;
    QzanView *m_view2D = nullptr; // a page of the view stack, owned by it
    int m_page2D = 0;
    int m_lastBuilt2D = -1; // the view type the drawing was last built as
    int m_due2D = -1;       // the view type the drawing waits to be built as until its view shows
    QPointer<QStackedWidget> m_viewStack;
    QPointer<ViewControlButtonBar> m_viewBar;
    QList<QMetaObject::Connection> m_viewConnections; // made by connectViews, ended as the editor ends
    std::unique_ptr<CPartsDatabase> m_classDatabase;
    int m_openingStageCountEdit = 0; // the rocket's ViewStageCountEdit as the editor opened
    int m_boundLocationMode = 0;
    int m_openingLocationMode = 0;
    UIDataMapBase *m_calcMassBinder = nullptr;
    UIDataMapBase *m_partMfgBinder = nullptr;
    UIDataMapBase *m_partNoBinder = nullptr;
    UIDataMapBase *m_partDescBinder = nullptr;
    UIDataMapBase *m_textureFileBinder = nullptr;
    QPointer<QTabWidget> m_tabs;
    QPointer<QWidget> m_colorPage;
    QPointer<QWidget> m_texturePage;
    // What a material look-up derives, which no binder holds: density, density type, fixed dimension.
    struct MaterialValues
    {
        double density = 0;
        int32_t densityType = 0;
        int32_t knownDimType = 0;
        double knownDim = 0;
    } m_originalMaterial;
    QStringList m_openingSnapshot; // the part's element texts after opening
    QList<const UIDataMapBase *> m_modifiedAtOpening; // binders the opening's own writes changed
    bool m_snapshotTaken = false;
    bool m_refreshing = false;
    int m_pendingMask = 0;
    // The 2-D view was resized while a refresh ran.
    bool m_resizedInRefresh = false;
    PendingEnd m_pendingEnd = PendingEnd::None;
    int m_operations = 0;
    bool m_ended = false;
    bool m_cameraWasShowing = false;
};
