/*
 * Registers the cluster image resource before setupUi builds the pages.
 */
#include "design/CClusterWizardDlg.h"

static void initClusterImages()
{
    Q_INIT_RESOURCE(cluster);
}

CClusterWizardDlg::CClusterWizardDlg(QWidget *parent)
    : QWizard(parent)
{
    initClusterImages();
    setupUi(this);
}
