#pragma once

#include "foundation/QzanElementTableOf.h"
#include "simulation/oxsitesLocation.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// A named collection of launch-site records, written as the element "location-database" with the
// records inside its "Records" list. Owns its records.
class oxsitesDatabase : public QzanElementTableOf<oxsitesDatabase>
{
public:
    static const char *const kXmlName; // "location-database"
    static const QzanElementSpecTable &specTable();

    oxsitesDatabase();
    ~oxsitesDatabase() override;

    oxsitesDatabase(const oxsitesDatabase &) = delete;
    oxsitesDatabase &operator=(const oxsitesDatabase &) = delete;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // File name empty; every record deleted.
    virtual void reset();
    // Copies the file name and a clone of every record into target, or into a new database, whose
    // own records are deleted first; returns the target.
    virtual oxsitesDatabase *clone(oxsitesDatabase *target = nullptr) const;
    // File names equal and the records pairwise equal.
    virtual bool equals(const oxsitesDatabase &other) const;

    QString fileName() const { return m_fileName; }
    void setFileName(const char *text) { m_fileName = QString::fromUtf8(text); }
    void setFileName(const QString &text) { m_fileName = text; }

    // Takes over the records; the database's records that are not in the list are deleted.
    void setRecords(const QList<oxsitesLocation *> &records);
    const QList<oxsitesLocation *> &records() const { return m_records; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    void deleteRecords();

    QString m_fileName;
    QList<oxsitesLocation *> m_records; // owned
};
