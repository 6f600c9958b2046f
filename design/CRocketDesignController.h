#pragma once

#include <QObject>

class COrvexDoc;
class QWidget;

// The controller of the main window's design pages: the component tree, the design attribute tabs,
// the stage count and the coefficient override tables of the open design. The main controller
// creates it after the window, tells it when the design was replaced and passes the refresh
// broadcast on. The pages are not bound to the design yet: that comes with the design editing
// commands; until then the calls change nothing and no component editor is ever open.
class CRocketDesignController : public QObject
{
    Q_OBJECT
public:
    // The window holds the design pages; neither it nor the document is owned.
    CRocketDesignController(QWidget *mainWindow, COrvexDoc *document, QObject *parent = nullptr);
    ~CRocketDesignController() override;

    void initialise();
    // Shows the design's values in the value widgets again.
    void refreshBoundValues();
    // Releases the value binders (at exit).
    void deleteBoundValues();
    // The widgets that depend on the number of stages.
    void refreshStageCountFeedback();
    void refreshComponentTree();
    // True while a component editor is open.
    bool isEditingComponent() const { return false; }

    QWidget *mainWindow() const { return m_mainWindow; }
    COrvexDoc *document() const { return m_document; }

public slots:
    // 0x0080 rebuilds the component tree, 0x0001 refreshes the coefficient override tables.
    void handleRefresh(int nMask);

private:
    QWidget *m_mainWindow;
    COrvexDoc *m_document;
};
