#pragma once

#include "foundation/QzanXml_ParseManager_Base.h"
#include "model/CRocketPart.h"

// A list of parts inside an element "Parts", as clipboard copies and part files hold one; the
// root "RocketPart" reads a single bare part instead.
class PartList_ParseManager : public QzanXml_ParseManager_Base
{
public:
    PartList_ParseManager(CRocketPartList *parts, CRocketPart *bare = nullptr);
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    CRocketPartList *m_parts;
    CRocketPart *m_bare;
};

int32_t writePartList(QzanXmlFile &file, const CRocketPartList &parts);
int32_t writePartList(QzanXmlStream &stream, const CRocketPartList &parts);

// Reads the bytes into the list; the manager's errors joined by line ends go to report.
int32_t readPartList(QByteArray bytes, CRocketPartList &parts, QString *report = nullptr);
