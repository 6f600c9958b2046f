#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct xcb_connection_t;

// The top-level windows of the X server named by DISPLAY, as another program would see them: their
// titles, and the window manager's request to close one.
class XWindows
{
public:
    XWindows();
    ~XWindows();

    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // The titles of the top-level windows that are shown.
    QStringList shownTitles();
    // Asks the shown window of that title to close, as a window manager's close button does.
    bool requestClose(const QString &title);

private:
    struct Shown
    {
        uint32_t window;
        QString title;
    };
    QList<Shown> shownWindows();
    QString titleOf(uint32_t window);
    uint32_t atom(const char *name);

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
};
