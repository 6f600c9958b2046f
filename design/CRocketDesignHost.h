#pragma once

#include <QString>

class QObject;
class QWidget;

// What the design pages and the component editors ask of the program around them; the main
// controller serves it, tests replace it with a recording double.
class CRocketDesignHost
{
public:
    virtual ~CRocketDesignHost();

    // Broadcasts a refresh of the views (OX::Refresh bits).
    virtual void forceRefresh(int nMask) = 0;
    virtual void showHelpPage(const QString &topic) = 0;
    // The window that holds the design pages, parent of the design questions.
    virtual QWidget *mainWindow() = 0;
    // An editor opens while the main view may show the 3-D view: the main view moves to the side
    // view, and moves back when the editor has closed.
    virtual void leave3DViewForEditor() = 0;
    virtual void restore3DViewAfterEditor() = 0;
    // The object whose signal refresh(int) carries every broadcast refresh; null when none does.
    virtual QObject *refreshSource() { return nullptr; }
    // Opens the lighting editor of the 3-D views.
    virtual void editLighting() {}
    // A part was deleted from the design: what named it goes too.
    virtual void partDeleted() {}
    // A command of the design pages began or ended (DesignCommand); commands nest.
    virtual void designCommandStarted() {}
    virtual void designCommandEnded() {}
};

// While it lives, the program knows that a command of the design pages runs: a redraw the selections
// the command makes ask for waits for the refresh the command sends at its end, so that a large
// design is drawn once per command.
class DesignCommand
{
public:
    explicit DesignCommand(CRocketDesignHost *host)
        : m_host(host)
    {
        if (m_host)
            m_host->designCommandStarted();
    }
    ~DesignCommand()
    {
        if (m_host)
            m_host->designCommandEnded();
    }
    DesignCommand(const DesignCommand &) = delete;
    DesignCommand &operator=(const DesignCommand &) = delete;

private:
    CRocketDesignHost *m_host;
};
