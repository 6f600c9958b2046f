#pragma once

#include "drawing/CExport3DBase.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QWidget>

class CExport3DImageDlg;
class CRocket;

// Runs "Export 3D image": binds the form to the 3-D image export's options and to the exporter's
// output file; after OK the temporary 3-D display frames the picture and saves it through the
// exporter. Cancel puts the options back as they were when the dialog opened.
class CExport3DImageController : public QWidget
{
    Q_OBJECT
public:
    CExport3DImageController();
    ~CExport3DImageController() override;

    // 1 when accepted; 0 when cancelled or when the exporter refuses the names (no dialog then).
    virtual int showDialog(QWidget *parent, CRocket *rocket, const QString &inputName);

    CExport3DBase &exporter() { return m_exporter; }
    CExport3DImageDlg *dialog() const { return m_dialog; }

signals:
    void acceptSettings();

public slots:
    virtual void okClicked();
    virtual void sizeChoiceChanged();
    virtual void fileBrowseClicked();
    virtual void useLowRes();
    virtual void useMedRes();
    virtual void useHighRes();

private:
    void createBinders();
    void showSizeChoice();
    void showResolutions(const int (&resolutions)[4]);

    CExport3DImageDlg *m_dialog = nullptr;
    UIDataMapList m_binders;
    CExport3DBase m_exporter;
    QString m_sizeText;
};
