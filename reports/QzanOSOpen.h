#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Hands a file or a web address to the desktop, which opens it with the program the user chose for
// it. A relative file name is looked for in the current folder, then in the base folder; a file
// that does not exist is reported in outputText() and nothing is opened. Only "http://" and
// "HTTP://" start a web address. One instance serves one use.
class QzanOSOpen : public QObject
{
    Q_OBJECT
public:
    // The base folder is the program's folder, or its parent when the folder is named "menu_info".
    QzanOSOpen();

    // The base folder a program in programFolder uses, ending in "/".
    static QString baseFolderOf(const QString &programFolder);

    // Stores the folder, appending "/" when it does not end in one.
    void setBaseFolder(const QString &folder);
    QString baseFolder() const { return m_baseFolder; }

    // A web address or an existing path unchanged; otherwise the target under the base folder.
    QString resolveTarget(const QString &target) const;
    // True when the desktop took the target; false with the reason in outputText() when a file
    // target does not exist or no program opens it. The parent is not used.
    bool open(QWidget *parent, const QString &target);

    QString outputText() const { return m_outputText; }

public slots:
    // outputText() becomes "Cannot open <target>".
    void failToOpen();

private:
    QString m_outputText;
    QString m_baseFolder;
    QString m_target;
};
