#pragma once

#include "design/CTemplateWriters.h"

// The program's template writers: the CSV templates of the drawing library and the STL model of the
// part's 3-D actor.
class CPartTemplateWriters : public CTemplateWriters
{
public:
    bool writesCsv(const CRocketPart &part) const override;
    bool writesStl(const CRocketPart &part) const override;
    bool writeCsv(QIODevice &device, CRocketPart &part, int lengthUnit, double resolution, QString &error) override;
    bool writeStl(QWidget *parent, CRocketPart &part, const QString &fileName, QString &error) override;
};
