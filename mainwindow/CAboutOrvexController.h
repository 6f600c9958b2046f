#pragma once

#include <QString>
#include <QWidget>

class CAboutOrvexDlg;
class CVersionInfo;

// Shows the About box: the version record and the two folders the program runs from. The
// controller itself is never shown; it holds the dialog while it runs.
class CAboutOrvexController : public QWidget
{
    Q_OBJECT
public:
    CAboutOrvexController();
    ~CAboutOrvexController() override;

    // Builds the dialog on the parent, shows it modally and deletes it.
    virtual int exec(QWidget *parent);
    // The dialog while exec runs; null otherwise.
    CAboutOrvexDlg *dialog() const { return m_dialog; }

    // The About text: name, version, copyright and build (left out when empty) in one paragraph,
    // the install and user data folders in a second.
    static QString aboutText(const CVersionInfo &version, const QString &installRoot, const QString &userDataFolder);

private:
    CAboutOrvexDlg *m_dialog = nullptr;
};
