#include "simsetup/CSimulationRecDlg.h"

#include "appwidgets/OrvexImages.h"

#include <QScrollBar>

CSimulationRecDlg::CSimulationRecDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    // Wide enough that nothing scrolls sideways, whatever the font (the nested layouts are measured
    // again now that their texts are set).
    gridLayout->activate();
    const int contentsWidth = scrollAreaWidgetContents_2->minimumSizeHint().width()
                              + 2 * scrollArea->frameWidth()
                              + scrollArea->verticalScrollBar()->sizeHint().width()
                              + horizontalLayout_4->contentsMargins().left()
                              + horizontalLayout_4->contentsMargins().right();
    resize(qMax(width(), contentsWidth), height());
}
