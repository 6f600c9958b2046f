#pragma once

#include <QPointer>
#include <QWidget>

class QzanLight;
class QzanLightKit;
class QzanLightManagerDlg;
class QzanLightSet;

// The global lighting manager: edits a light set in place through its tree of standard lights and
// its list of studio lights. Switching a standard light on switches every studio light off; switching
// a studio light on switches every top-level standard light and every other studio light off. Lights
// and studio lights removed here are deleted. The caller saves or restores the set afterwards.
class QzanLightManagerController : public QWidget
{
    Q_OBJECT
public:
    QzanLightManagerController() = default;

    // Runs the manager modally on the set: 1 after OK, 0 after Cancel or closing the window.
    virtual int run(QWidget *parent, QzanLightSet *set);
    virtual void refreshLightTree();
    virtual void refreshStudioLights();

    QzanLightManagerDlg *dialog() const;

public slots:
    virtual void saveFile();
    virtual void addLight();
    virtual void addLightBelow();
    virtual void removeLight();
    virtual void editLight();
    virtual void discardFile();
    virtual void setUIFeedback();
    virtual void itemCopied(void *pItem);
    virtual void itemMoved(void *pItem);
    virtual void switchOn();
    virtual void switchOff();
    virtual void addStudioLight();
    virtual void removeStudioLight();
    virtual void whatsThis() {}
    virtual void editStudioLight();
    virtual void switchStudioOn();
    virtual void switchStudioOff();

signals:
    void changesAccepted();
    void changesRejected();

private:
    void connectForm();
    QzanLight *currentLight() const;
    // The studio light of the list's current row; null for none.
    QzanLightKit *currentKit() const;
    void switchStudioLightsOff();
    void switchTopLevelLightsOff();
    void selectStudioRow(int row);
    // Appends the light to the current light's children, or to the top-level lights.
    void attachToCurrent(QzanLight *light);

    QPointer<QzanLightManagerDlg> m_dialog;
    QzanLight *m_newLight = nullptr;
    QzanLightSet *m_set = nullptr;
    QzanLightKit *m_newKit = nullptr;
};
