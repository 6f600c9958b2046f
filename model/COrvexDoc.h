#pragma once

#include "foundation/QzanElementTableOf.h"
#include "model/CDesignSimulation.h"
#include "model/CRocket.h"

#include <QString>

#include <cstdint>

// The design document: one rocket and the simulations of the design, read from and written to a
// ".rkt" design file as the element "OrvexDocument".
class COrvexDoc : public QzanElementTableOf<COrvexDoc>
{
public:
    static const char *const kXmlName; // "OrvexDocument"
    static const QzanElementSpecTable &specTable();
    // FileVersion of every saved design.
    static constexpr int32_t SavedFileVersion = 4;

    COrvexDoc();
    ~COrvexDoc() override;

    COrvexDoc(const COrvexDoc &) = delete;
    COrvexDoc &operator=(const COrvexDoc &) = delete;

    // "DesignInformation" around the rocket, then "SimulationResultsList" around the simulations,
    // both also when empty; the first failing write ends it and is returned.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // FileVersion 0, the rocket reset, every simulation deleted.
    virtual void resetToDefaults();
    // Copies the version, the rocket and copies of the simulations into the target, or into a new
    // document; returns the target.
    virtual COrvexDoc *clone(COrvexDoc *target = nullptr) const;
    virtual bool isEqual(const COrvexDoc &other) const;

    int32_t fileVersion() const { return m_fileVersion; }
    void setFileVersion(int32_t version) { m_fileVersion = version; }
    CRocket &rocket() { return m_rocket; }
    const CRocket &rocket() const { return m_rocket; }
    // The document's rocket becomes a copy of the given one, parts included.
    void setRocket(const CRocket &rocket);
    // Deletes the simulations the given list does not hold and takes over the given list's ones.
    void setSimulations(const CSimulationList &simulations);
    CSimulationList &simulations() { return m_simulations; }
    const CSimulationList &simulations() const { return m_simulations; }
    // Appends the simulation, which the document owns from then on.
    void addSimulation(CDesignSimulation *simulation);

    // Reads the design file into a new document and, only when the read succeeded, takes it over:
    // this document then holds the file's rocket, with the file name, and its simulations. On a
    // failure this document stays as it was and errorText holds the reader's message.
    // The rocket's parts keep the values read; openFile makes the design ready to use.
    int32_t loadFile(const QString &fileName, QString &errorText);
    // Opens a design ready to use: reads it as loadFile does, then the rocket owns its parts, the
    // loaded values are brought into range and the rocket recalculates. Result and errorText as
    // loadFile's; repaired, when given, tells whether a loaded value had to be brought into range.
    int32_t openFile(const QString &fileName, QString &errorText, bool *repaired = nullptr);
    // Writes the document with FileVersion 4; the named file is replaced only by a complete
    // write. A document past a bound of the design file (DesignBounds) is not written: OutOfRange,
    // with errorText naming the bound. On success the rocket takes the file name; on a failure
    // errorText says why.
    int32_t saveFile(const QString &fileName, QString &errorText);

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    template <typename Writer> int32_t writeChildLists(Writer &writer) const;

    int32_t m_fileVersion = 0;
    CRocket m_rocket;
    CSimulationList m_simulations;
};
