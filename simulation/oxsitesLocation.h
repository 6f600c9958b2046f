#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// One launch-site record: a key, a display name, a description, a photo file and a list of
// property objects. Written as the element "location-record". Every location data server is one.
class oxsitesLocation : public QzanElementTableOf<oxsitesLocation>
{
public:
    static const char *const kXmlName; // "location-record"
    static const QzanElementSpecTable &specTable();

    oxsitesLocation();
    ~oxsitesLocation() override;

    oxsitesLocation(const oxsitesLocation &) = delete;
    oxsitesLocation &operator=(const oxsitesLocation &) = delete;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Texts empty, property list empty.
    virtual void reset();
    // Copies the texts and the property list into target, or into a new location; returns it.
    // The properties are not owned by any location, so the copy refers to the same objects.
    virtual oxsitesLocation *clone(oxsitesLocation *target = nullptr) const;
    // Texts equal and the property lists pairwise equal, element by element.
    virtual bool equals(const oxsitesLocation &other) const;

    QString key() const { return m_key; }
    void setKey(const char *text) { m_key = QString::fromUtf8(text); }
    void setKey(const QString &text) { m_key = text; }
    QString name() const { return m_name; }
    void setName(const char *text) { m_name = QString::fromUtf8(text); }
    void setName(const QString &text) { m_name = text; }
    QString description() const { return m_description; }
    void setDescription(const char *text) { m_description = QString::fromUtf8(text); }
    void setDescription(const QString &text) { m_description = text; }
    QString photoFile() const { return m_photoFile; }
    void setPhotoFile(const char *text) { m_photoFile = QString::fromUtf8(text); }
    void setPhotoFile(const QString &text) { m_photoFile = text; }

    // Replaces the property list; the objects it held are dropped from it, not deleted.
    void setProperties(const QList<QzanElementTable *> &properties) { m_properties = properties; }
    const QList<QzanElementTable *> &properties() const { return m_properties; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QString m_key;
    QString m_name;
    QString m_description;
    QString m_photoFile;
    QList<QzanElementTable *> m_properties; // not owned
};
