#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CEngine;
class CEngineDatabase;

// Narrows a motor collection for the motor choice lists: by diameter, manufacturer, motor type and
// a part of the motor code. The result lists point into the collection and go stale when it
// changes; apply builds them again.
class CEngineFilter
{
public:
    // How the diameter is compared.
    enum DiameterMode : int { EqualDiameter = 0, NotLarger = 1, AnyDiameter = 2 };

    explicit CEngineFilter(CEngineDatabase *collection = nullptr);

    void setCollection(CEngineDatabase *collection) { m_collection = collection; }
    CEngineDatabase *collection() const { return m_collection; }

    // 0 mm accepts every diameter.
    void setDiameter(double diameterMm, int mode, bool applyNow);
    // An empty name accepts every maker; otherwise names are compared by the collection's
    // manufacturer database, exactly or through its other names.
    void setManufacturer(const QString &manufacturer, bool exact, bool applyNow);
    // The motor code must contain the text in upper case.
    void setCodeText(const QString &codePart, bool applyNow);
    // A CEngine_type value, or 0 for every type.
    void setType(int motorType, bool applyNow);
    // Rebuilds the matches, the codes ("all" and the codes of the matches) and the manufacturer
    // names ("All" and every maker of the collection once, blanks and letter case ignored).
    void apply();

    const QList<CEngine *> &matches() const { return m_matches; }
    const QStringList &codes() const { return m_codes; }
    const QStringList &manufacturerNames() const { return m_manufacturerNames; }

private:
    bool diameterPasses(const CEngine &engine) const;
    bool otherTestsPass(const CEngine &engine) const;

    CEngineDatabase *m_collection;
    QStringList m_manufacturerNames;
    QStringList m_codes;
    double m_diameterMm = 0;
    int m_diameterMode = EqualDiameter;
    QString m_manufacturer;
    QString m_codePart;
    bool m_exactManufacturer = false;
    int m_motorType = 1;
    QList<CEngine *> m_matches;
};
