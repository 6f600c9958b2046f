#pragma once

#include "model/CRocketPartOf.h"

#include <functional>

// A named group of parts: its attached parts form a piece of a rocket that is saved to and loaded
// from a sub-assembly file (".oxa") of its own. The rocket looks through a sub-assembly: its parts
// are placed relative to the part that holds it.
class CSubAssembly : public CRocketPartOf<CSubAssembly>
{
public:
    static const char *const kXmlName; // "SubAssembly"
    static constexpr const char *kClassName = "CSubAssembly";
    static const QzanElementSpecTable &specTable();

    CSubAssembly();
    explicit CSubAssembly(CRocket *rocket);

    void nameSuffix(QString &text) const override;

    void resetToDefaults(bool includeBase = true) override;

    // The first attached part's length; 0 without attached parts.
    double axialLength(int unit) const override;
    // "n/a": there is no parts database of sub-assemblies.
    void databaseFileName(QString &text) const override;

    QString diskFileName() const { return m_diskFileName; }
    void setDiskFileName(const char *text) { m_diskFileName = QString::fromLocal8Bit(text); }
    void setDiskFileName(const QString &text) { m_diskFileName = text; }
    QString description() const { return m_description; }
    void setDescription(const char *text) { m_description = QString::fromLocal8Bit(text); }
    void setDescription(const QString &text) { m_description = text; }

    // Defaults, the part type and the name "Subassembly".
    virtual void initialise();
    // Replaces the attached parts by those of the file named by DiskFileName. The sub-assembly
    // keeps its own values (name, serial number, placement); the new parts join its rocket, and
    // those whose serial numbers the rocket already uses get new ones. On a failure nothing
    // changes, errorText holds the reader's message and the result is false. A refusal, when given,
    // is asked about the file's parts before they replace the attached ones: a text it returns
    // refuses them (nothing changes, errorText holds the text).
    using PartsRefusal = std::function<QString(const CRocketPartList &parts)>;
    virtual bool loadFromFile(QString &errorText, const PartsRefusal &refusal = nullptr);
    // Writes the sub-assembly with its attached parts to DiskFileName; the file is replaced only by
    // a complete write. False, with errorText saying why, on a failure.
    virtual bool saveToFile(QString &errorText) const;
    // The recursive step of moveAttachedParts: the parts of the list at the given depth below the
    // sub-assembly, and their trees.
    virtual void moveParts(const CRocketPartList &parts, double deltaMm, int &count, int &depth);
    // Keeps the attached parts in place on the rocket when the sub-assembly has moved by deltaMm:
    // its own parts move with it (those measured from their parent's base the other way), deeper
    // parts only when measured from the nose tip. Returns the number of parts moved.
    virtual int moveAttachedParts(double deltaMm);

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    QString m_diskFileName;
    QString m_description;
};

using CSubAssembly_ParseState = CRocketPartOf_ParseState<CSubAssembly>;
