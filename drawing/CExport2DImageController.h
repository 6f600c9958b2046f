#pragma once

#include "appstate/CRenderOptions.h"
#include "drawing/CExport2DImage.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QWidget>

class CExport2DImageDlg;
class CRocket;

// Runs "Export 2D image": binds the form to the image export's drawing options and to the
// exporter's output file, and keeps the exporter that the caller converts after OK. Cancel puts the
// options back as they were when the dialog opened.
class CExport2DImageController : public QWidget
{
    Q_OBJECT
public:
    CExport2DImageController();
    ~CExport2DImageController() override;

    // 1 when accepted; 0 when cancelled or when the exporter refuses the names (no dialog then).
    virtual int showDialog(QWidget *parent, CRocket *rocket, const QString &inputName);

    CExport2DImage &exporter() { return m_exporter; }
    // The dialog while it runs; null otherwise.
    CExport2DImageDlg *dialog() const { return m_dialog; }

signals:
    void acceptSettings();

public slots:
    virtual void okClicked();
    virtual void sizeChoiceChanged();
    virtual void fileBrowseClicked();

private:
    void createBinders();
    void showSizeChoice();

    CExport2DImageDlg *m_dialog = nullptr;
    UIDataMapList m_binders;
    CExport2DImage m_exporter;
    QString m_sizeText;
};
