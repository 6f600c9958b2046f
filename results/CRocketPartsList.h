#pragma once

#include "foundation/CReportGen.h"
#include "model/CRocketPart.h"

#include <QObject>
#include <QString>

class CRocket;

// The HTML parts list of a design: per stage, from the sustainer down, every part with its summary,
// description and mass properties, attached parts directly after their parent. One list per
// object: construct, setRocket, generateReport, delete. Generating recomputes the parts' mass
// properties first and changes nothing else.
class CRocketPartsList : public QObject
{
    Q_OBJECT
public:
    CRocketPartsList();

    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    // Appends the list to the document and copies the whole document into the output; its length.
    // Without a rocket the output is empty and the result 0.
    int generateReport(QString *output);

private:
    // An h2 heading (none when empty) and the parts of the list, depth first.
    void listParts(const CRocketPartList &parts, const QString &heading);

    CRocket *m_rocket = nullptr;
    CReportGen m_report;
};
