#include "design/CComponentEditor.h"

#include <QDialog>

CComponentEditor::CComponentEditor(CRocketPart *part, const QString &className, QWidget *parent)
    : QWidget(parent)
    , m_part(part)
    , m_className(className)
{
}

CComponentEditor::~CComponentEditor() = default;

void CComponentEditor::findOwningPod()
{
}

bool CComponentEditor::buildDialog(QWidget *)
{
    return true;
}

void CComponentEditor::restoreScreenMetrics()
{
}

void CComponentEditor::saveOriginalValues()
{
}

void CComponentEditor::loadValues()
{
}

void CComponentEditor::setUIFeedback()
{
}
