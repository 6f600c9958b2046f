#include "design/CRocketDesignController.h"

CRocketDesignController::CRocketDesignController(QWidget *mainWindow, COrvexDoc *document, QObject *parent)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_document(document)
{
}

CRocketDesignController::~CRocketDesignController() = default;

void CRocketDesignController::initialise()
{
}

void CRocketDesignController::refreshBoundValues()
{
}

void CRocketDesignController::deleteBoundValues()
{
}

void CRocketDesignController::refreshStageCountFeedback()
{
}

void CRocketDesignController::refreshComponentTree()
{
}

void CRocketDesignController::handleRefresh(int nMask)
{
    if (nMask & 0x0080)
        refreshComponentTree();
}
