#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class CRocketPart;
class QIODevice;

// The axial sampling step of the nose cone and transition templates, in the writer's length unit.
// The template export sets it before every export; the writers only read it.
extern double templateExportResolution;

// The part's OrvexCNa; the two numbers are not used.
double partOrvexCNaValue(CRocketPart *part, double, double);

// A component as a CSV template: seven header lines naming it, then the numbers of its kind. Fields
// holding a comma, a double quote or a line break are quoted; the text is UTF-8 with line feeds.
// Every write is checked: a writer returns false, with an error text, when the device failed.
class ComponentExportBase
{
public:
    // Profile templates longer than this many rows are refused.
    static constexpr qint64 MaxProfileRows = 1000000;

    ComponentExportBase() = default;
    ComponentExportBase(const ComponentExportBase &) = delete;
    ComponentExportBase &operator=(const ComponentExportBase &) = delete;

    // Writes the whole template of the part in the length unit to the open device; the base writes
    // nothing and returns false.
    virtual bool writeData(QIODevice *device, CRocketPart *part, int unit);
    virtual ~ComponentExportBase();
    // Replaces text with the seven header lines of the part in the unit.
    virtual void writeHeader(CRocketPart *part, QString &text, int unit);

    // Why the last writeData failed; empty after success.
    QString errorText() const { return m_errorText; }

    // The header word of a part type: "NOSECONE", "TRANSITION", "FINS", "RING", "BODYTUBE" or "UNSUPPORTED".
    static QString headerWord(int32_t partType);
    // The writer of a part type; null for a type without a template.
    static std::unique_ptr<ComponentExportBase> create(int32_t partType);
    // The field as CSV: in double quotes, inner quotes doubled, when it holds a comma, a quote or a
    // line break; unchanged otherwise.
    static QString csvField(const QString &field);

protected:
    // Writes the text as UTF-8; false, with the error text set, when the device took less.
    bool writeText(QIODevice *device, const QString &text);
    // Sets the error text and returns false.
    bool fail(const QString &text);
    // The rows of a profile of length len sampled every step: at i·step and always at len. Zero,
    // with the error text set, for a step that is not above 0 or too many rows.
    qint64 profileRowCount(double len, double step);

    CRocketPart *m_part = nullptr;

private:
    QString m_errorText;
};

class NoseConeExport : public ComponentExportBase
{
public:
    // Header, then "X,Z,R" rows: the profile radius and the radius of the circle through the point
    // and its neighbours (0 at both ends and on straight stretches).
    bool writeData(QIODevice *device, CRocketPart *part, int unit) override;
};

class TransitionExport : public ComponentExportBase
{
public:
    // Header, then "X,R" rows of the profile.
    bool writeData(QIODevice *device, CRocketPart *part, int unit) override;
};

class FinExport : public ComponentExportBase
{
public:
    // Header, thickness, fin count and point count, then the "X,Y" outline with its tab and an
    // empty line.
    bool writeData(QIODevice *device, CRocketPart *part, int unit) override;
};

class RingExport : public ComponentExportBase
{
public:
    // Header, then one line: length, material, outer diameter, hole count and each hole as
    // radius|angle (0 to 2π)|diameter.
    bool writeData(QIODevice *device, CRocketPart *part, int unit) override;
};

// Writes the part's CSV template into the file through a save file: nothing is written, and false
// returned with the reason, for a part type without a template or a failed write.
bool writeComponentTemplate(const QString &fileName, CRocketPart *part, int unit, QString *errorText);
