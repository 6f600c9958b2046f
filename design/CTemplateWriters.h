#pragma once

#include <QString>

class CRocketPart;
class QIODevice;
class QWidget;

// The CSV and STL template writers the component editors export through. The program installs the
// writers of the drawing library; until one is installed no part offers CSV or STL templates.
class CTemplateWriters
{
public:
    virtual ~CTemplateWriters();

    // Whether the part's type has a writer of that kind.
    virtual bool writesCsv(const CRocketPart &part) const = 0;
    virtual bool writesStl(const CRocketPart &part) const = 0;
    // Writes the part's point list to the open device with lengths in the unit (resolution in that
    // unit); false, with the writer's error, on failure.
    virtual bool writeCsv(QIODevice &device, CRocketPart &part, int lengthUnit, double resolution,
                          QString &error) = 0;
    // Lets the user set the model's resolution (a cancelled dialog keeps the defaults), then writes
    // the part's model to the file; false, with the writer's error, on failure.
    virtual bool writeStl(QWidget *parent, CRocketPart &part, const QString &fileName, QString &error) = 0;

    // The writers in use, or null; the caller keeps ownership.
    static CTemplateWriters *current();
    // Makes writers current (null: none) and returns the ones it replaces.
    static CTemplateWriters *install(CTemplateWriters *writers);
};
