#pragma once

#include "simulation/SimulationSample.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// Writes the text twin of a sample file: a header line of the 44 variable names, then one line per
// record with slots 0..43 each as "%-15.15f," in the C locale, except the state mask (slot 32),
// written as the tags of its bits ("S|", "B2|", "B1|", "F|", "Str|", "Par|", "Smk") and ",".
// Lines are formatted in a buffer allocated once and large enough for any double, so no value
// overflows it and appending a line allocates nothing. The first failure is kept, as in
// SimulationSampleWriter.
class SimulationTextWriter
{
public:
    enum class Names { Long, Short };

    explicit SimulationTextWriter(int bufferBytes = 1 << 16);
    ~SimulationTextWriter();

    SimulationTextWriter(const SimulationTextWriter &) = delete;
    SimulationTextWriter &operator=(const SimulationTextWriter &) = delete;

    // Opens the file to continue it at its end (creating it when missing); an empty file gets the
    // header line first, the names joined by separator.
    bool open(const QString &path, Names names = Names::Long, const QString &separator = QStringLiteral(","));

    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    bool append(const SimulationSample &sample);
    bool flush();
    bool close();

    // The line of one record, as append writes it.
    static QByteArray formatLine(const SimulationSample &sample);

private:
    bool write(const char *data, qint64 size);
    bool fail(const QString &reason);

    QFile m_file;
    std::unique_ptr<char[]> m_line;
    std::unique_ptr<char[]> m_buffer;
    int m_bufferCapacity;
    int m_buffered = 0;
    QString m_error;
};
