#pragma once

#include "simulation/SimulationFileWriter.h"
#include "simulation/SimulationSample.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Writes the text twin of a sample file: a header line of the 44 variable names, then one line per
// record with slots 0..43 each as "%-15.15f," in the C locale, except the state mask (slot 32),
// written as the tags of its bits ("S|", "B2|", "B1|", "F|", "Str|", "Par|", "Smk") and ",".
// Lines are formatted in a buffer allocated once and large enough for any double, so no value
// overflows it and appending a line allocates nothing.
class SimulationTextWriter : public SimulationFileWriter
{
public:
    enum class Names { Long, Short };

    explicit SimulationTextWriter(int bufferBytes = 1 << 16);
    ~SimulationTextWriter();

    // Opens the file to continue it at its end (creating it when missing); an empty file gets the
    // header line first, the names joined by separator.
    bool open(const QString &path, Names names = Names::Long, const QString &separator = QStringLiteral(","));
    // Creates or empties the file and writes the header line.
    bool create(const QString &path, Names names = Names::Long, const QString &separator = QStringLiteral(","));

    bool append(const SimulationSample &sample);
    // Writes what is buffered and closes the file; false when anything failed since it was opened.
    bool close();

    // The line of one record, as append writes it.
    static QByteArray formatLine(const SimulationSample &sample);

private:
    bool openWithHeader(const QString &path, QIODevice::OpenMode mode, Names names, const QString &separator);

    std::unique_ptr<char[]> m_line;
};
