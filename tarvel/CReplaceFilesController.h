#pragma once

#include <QWidget>

class CReplaceFilesDlg;

// Asks whether an existing file is replaced; the answer is a QMessageBox button code: Yes, YesToAll,
// No, NoToAll, or Abort for Cancel, Escape and the close box. Never shown itself.
class CReplaceFilesController : public QWidget
{
    Q_OBJECT
public:
    CReplaceFilesController();
    ~CReplaceFilesController() override;

    virtual int exec(QWidget *parent, const QString &fileName);

signals:
    void questionAnswered();

public slots:
    virtual void yes();
    virtual void yesAll();
    virtual void no();
    virtual void noAll();

private:
    void answer(int code);

    CReplaceFilesDlg *m_dialog = nullptr; // owned while it runs
    int m_answer = 0;
};
