#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings "CComponentEditor::..." that component editors log while it lives, in order, so that a
// test compares the binding of a form with the exact list of warnings its controller should give.
class EditorWarnings
{
public:
    EditorWarnings()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&EditorWarnings::handle);
    }
    ~EditorWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList warnings;

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (s_current && type == QtWarningMsg && text.startsWith(QLatin1String("CComponentEditor::")))
            s_current->warnings << text;
    }
    static inline EditorWarnings *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
