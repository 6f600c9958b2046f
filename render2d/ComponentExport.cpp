/*
 * Writes the shape of a single part as a CSV template: header lines with its description, then
 * profile points, fin outline points or a row with the ring's holes. writeComponentTemplate is the
 * way in; it looks up the writer for the part's type in one table, opens the file, lets the writer
 * fill it and commits only if that succeeded. Writers report failure by returning false and
 * leaving a message in m_errorText, which the entry function passes on. Nose cone and transition
 * rows are spaced by the shared templateExportResolution, so it must not change during an export.
 */
#include "render2d/ComponentExport.h"

#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CTransition.h"
#include "foundation/FileCommit.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/UnitNames.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

// Distance between profile rows, counted in the unit of the export: 1.0 means 1 mm in a millimetre
// file and 1 inch in an inch file.
double templateExportResolution = 1.0;

// Adding 0.0 turns a negative zero into a plain 0 and leaves other values as they are.
double partOrvexCNaValue(CRocketPart *part, double, double)
{
    return part->orvexCNa() + 0.0;
}

namespace {

// Ties a part type to its word in the header and to the function that makes its writer. A null
// function marks a kind that has a name but no template.
struct TemplateKind
{
    int32_t partType;
    const char *headerWord;
    std::unique_ptr<ComponentExportBase> (*create)();
};

// Gives every writer class a creation function of the same signature, so that the table can hold
// them side by side.
template <typename Writer> std::unique_ptr<ComponentExportBase> make()
{
    return std::make_unique<Writer>();
}

// Both fin kinds share one writer. The body tube is listed for its word alone, which then appears
// in the message that it has no template.
const TemplateKind kKinds[] = {
    {PartType::NoseCone, "NOSECONE", &make<NoseConeExport>},
    {PartType::Transition, "TRANSITION", &make<TransitionExport>},
    {PartType::FinSet, "FINS", &make<FinExport>},
    {PartType::CustomFinSet, "FINS", &make<FinExport>},
    {PartType::Ring, "RING", &make<RingExport>},
    {PartType::BodyTube, "BODYTUBE", nullptr},
};

const TemplateKind *kindOf(int32_t partType)
{
    for (const TemplateKind &kind : kKinds) {
        if (kind.partType == partType)
            return &kind;
    }
    return nullptr;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ComponentExportBase", text);
}

// QString::number always uses a decimal point, so a value cannot split into two CSV fields under a
// locale with decimal commas.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString general(double value)
{
    return QString::asprintf("%g", value);
}

// The radius of the circle through three points, by Heron's formula; 0 where they are (nearly)
// on one line.
double circumradius(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    const double a = pointDistance(p0.x(), p0.y(), p1.x(), p1.y());
    const double b = pointDistance(p0.x(), p0.y(), p2.x(), p2.y());
    const double c = pointDistance(p1.x(), p1.y(), p2.x(), p2.y());
    // The sine of the turn at p1 below 1e-9 counts as straight: rounding alone gives such turns.
    const double cross = (p1.x() - p0.x()) * (p2.y() - p1.y()) - (p1.y() - p0.y()) * (p2.x() - p1.x());
    // The cross product equals a * c times the sine of the turn, which makes the limit independent
    // of scale. Written as a negated comparison, it also returns 0 for coinciding points and NaN.
    if (!(std::fabs(cross) > 1e-9 * a * c))
        return 0;
    // Sides 3, 4 and 5 give s = 6, a product of 36, an area of 6 and a radius of 60 / 24 = 2.5.
    const double s = (b + a + c) * 0.5;
    // Rounding can push the product of a very flat triangle just below 0, which would make the
    // square root NaN.
    const double product = std::max(0.0, (s - a) * s * (s - b) * (s - c));
    const double area = std::sqrt(product);
    return area > 0 ? b * a * c / (area * 4) : 0;
}

} // namespace

ComponentExportBase::~ComponentExportBase() = default;

// The fallback for a part that does not match the writer: the derived writers call it when their
// cast fails, and it always returns false with a message.
bool ComponentExportBase::writeData(QIODevice *, CRocketPart *part, int)
{
    m_part = part;
    return fail(tr("This kind of part has no template."));
}

// Replaces whatever the text held, so writers call it first and append their own lines afterwards.
// Free text from the part goes through csvField.
void ComponentExportBase::writeHeader(CRocketPart *part, QString &text, int unit)
{
    text.clear();
    QString unitName;
    lengthUnitName(unitName, unit, false);
    text += tr("Component,%1\n").arg(headerWord(part->partType()));
    text += tr("Name,%1\n").arg(csvField(part->name()));
    text += tr("Manufacturer,%1\n").arg(csvField(part->partMfg()));
    text += tr("Part No.,%1\n").arg(csvField(part->partNo()));
    text += tr("Part Desc.,%1\n").arg(csvField(part->partDesc()));
    text += tr("Units,%1\n").arg(unitName);
    text += tr("Material,%1\n").arg(csvField(part->material()));
}

QString ComponentExportBase::headerWord(int32_t partType)
{
    const TemplateKind *kind = kindOf(partType);
    return QLatin1String(kind ? kind->headerWord : "UNSUPPORTED");
}

// Returns null both for a type missing from the table and for one listed without a creation
// function.
std::unique_ptr<ComponentExportBase> ComponentExportBase::create(int32_t partType)
{
    const TemplateKind *kind = kindOf(partType);
    return kind && kind->create ? kind->create() : nullptr;
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside
// it. The name Nose, 3" becomes "Nose, 3""" in the file.
QString ComponentExportBase::csvField(const QString &field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(field.begin(), field.end(), [](QChar c) { return special.contains(c); }))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool ComponentExportBase::writeText(QIODevice *device, const QString &text)
{
    QString reason;
    if (!writeWhole(*device, text.toUtf8(), &reason))
        return fail(tr("The template could not be written: %1").arg(reason));
    return true;
}

// Returns false every time, so a caller can store the message and leave in one statement.
bool ComponentExportBase::fail(const QString &text)
{
    m_errorText = text;
    return false;
}

// Counts the rows from 0 to len with both ends included. Length 10 with step 3 gives 5 rows, at 0,
// 3, 6, 9 and 10. A length of 0 gives one row, a negative or NaN length none, and -1 means failure
// with the message set.
qint64 ComponentExportBase::profileRowCount(double len, double step)
{
    if (!(len >= 0))
        return 0;
    if (!(step > 0)) {
        fail(tr("The resolution of the template must be above 0."));
        return -1;
    }
    // Steps that land within rounding of the end give no extra row before it.
    const double steps = std::ceil(len / step - 1e-9);
    // Compared as a double before the conversion to an integer, so infinite or huge quotients are
    // turned away here.
    if (!(steps < MaxProfileRows)) {
        fail(tr("The resolution %1 would give more than %2 rows over the length %3; choose a coarser one.")
                 .arg(step)
                 .arg(MaxProfileRows)
                 .arg(len));
        return -1;
    }
    return std::max<qint64>(0, qint64(steps)) + 1;
}

bool NoseConeExport::writeData(QIODevice *device, CRocketPart *part, int unit)
{
    m_part = part;
    const auto *nose = dynamic_cast<const CNoseCone *>(part);
    if (!nose)
        return ComponentExportBase::writeData(device, part, unit);
    const double D = nose->baseDia(unit);
    const double L = nose->len(unit);
    const double extension = nose->baseExtensionLen(unit);
    const qint64 samples = profileRowCount(L, templateExportResolution);
    if (samples < 0)
        return false;
    QString text;
    writeHeader(part, text, unit);
    text += tr("X,Z,R\n");
    if (!writeText(device, text))
        return false;

    // A base extension adds one row at its far end with the base radius. Length 10, step 4 and
    // extension 2 give rows at 0, 4, 8, 10 and 12.
    const qint64 rows = samples + (extension > 0 && samples > 0 ? 1 : 0);
    const auto pointAt = [&](qint64 i) {
        if (i >= samples)
            return QPointF(L + extension, D * 0.5);
        // The last sample is set to L itself, since a multiple of the step would usually miss or
        // overshoot it.
        const double x = i + 1 == samples ? L : i * templateExportResolution;
        return QPointF(x, nose->profileRadius(D, L, x, unit));
    };
    // Three points at a time: the row of a point needs its neighbours.
    QPointF before, here = pointAt(0);
    for (qint64 i = 0; i < rows; ++i) {
        const bool inner = i > 0 && i + 1 < rows;
        const QPointF after = i + 1 < rows ? pointAt(i + 1) : QPointF();
        // R is the radius of curvature through a row and its two neighbours. The first and last
        // rows lack a neighbour and get 0, as do straight stretches.
        const double R = inner ? circumradius(before, here, after) : 0;
        if (!writeText(device, QStringLiteral("%1,%2,%3\n").arg(fixed(here.x(), 15), fixed(here.y(), 15), fixed(R, 15))))
            return false;
        before = here;
        here = after;
    }
    return true;
}

bool TransitionExport::writeData(QIODevice *device, CRocketPart *part, int unit)
{
    m_part = part;
    auto *transition = dynamic_cast<const CTransition *>(part);
    if (!transition)
        return ComponentExportBase::writeData(device, part, unit);
    const double L = transition->len(unit);
    const qint64 rows = profileRowCount(L, templateExportResolution);
    if (rows < 0)
        return false;
    QString text;
    writeHeader(part, text, unit);
    text += tr("X,R\n");
    if (!writeText(device, text))
        return false;
    for (qint64 i = 0; i < rows; ++i) {
        // As in the nose cone's rows, the last one lies exactly at the end of the part.
        const double x = i + 1 == rows ? L : i * templateExportResolution;
        const QString row = QStringLiteral("%1,%2\n").arg(fixed(x, 15), fixed(transition->radiusAt(x, unit), 15));
        if (!writeText(device, row))
            return false;
    }
    return true;
}

bool FinExport::writeData(QIODevice *device, CRocketPart *part, int unit)
{
    m_part = part;
    auto *fins = dynamic_cast<CFinSet *>(part);
    if (!fins)
        return ComponentExportBase::writeData(device, part, unit);
    // The outline is built before outlineWithTab reads it, which is why the part is cast to a
    // non-const fin set here.
    fins->buildOutline();
    QVector<QPointF> outline;
    const int count = fins->outlineWithTab(outline, unit);
    QString text;
    writeHeader(part, text, unit);
    text += tr("Thickness,%1\n").arg(fixed(fins->thickness(unit), 12));
    text += tr("Fin Count,%1\n").arg(fins->finCount());
    text += tr("Data Points,%1\n").arg(count);
    text += tr("X,Y\n");
    for (const QPointF &point : outline)
        text += QStringLiteral("%1,%2\n").arg(fixed(point.x(), 13), fixed(point.y(), 13));
    text += QLatin1Char('\n');
    return writeText(device, text);
}

bool RingExport::writeData(QIODevice *device, CRocketPart *part, int unit)
{
    m_part = part;
    auto *ring = dynamic_cast<CRing *>(part);
    if (!ring)
        return ComponentExportBase::writeData(device, part, unit);
    QStringList holes;
    DrilledHole hole;
    // firstHole starts the sequence and nextHole continues it on the same ring, so nothing else
    // should step through its holes during this loop.
    for (bool found = ring->firstHole(hole, unit); found; found = ring->nextHole(hole, unit)) {
        double radius = 0, angle = 0;
        pointToPolar(hole.x, hole.y, &radius, &angle, true);
        // The parts of one hole are separated by bars, because commas separate the holes from each
        // other.
        holes << QString::asprintf("%-12.12f|%-12.12f|%-12.12f", radius, angle, hole.diameter);
    }
    QString text;
    writeHeader(part, text, unit);
    // The whole ring is one row, with the number of holes ahead of the holes so that a reader
    // knows how many fields follow.
    text += QStringLiteral("%1,%2,%3,%4,")
                .arg(general(ring->len(unit)), csvField(ring->material()), general(ring->od(unit)))
                .arg(holes.size());
    text += holes.join(QLatin1Char(','));
    text += QLatin1Char('\n');
    return writeText(device, text);
}

// Returns true once the file is committed. The error text is optional; it receives the reason on
// failure and is cleared on success.
bool writeComponentTemplate(const QString &fileName, CRocketPart *part, int unit, QString *errorText)
{
    const auto report = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    // The writer is created before the file is opened, so an unsupported part leaves the target
    // file untouched.
    std::unique_ptr<ComponentExportBase> writer = ComponentExportBase::create(part->partType());
    if (!writer)
        return report(tr("A %1 has no CSV template.").arg(ComponentExportBase::headerWord(part->partType())));
    QzanCommitFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return report(tr("Cannot open export template file: %1\nReason for failure: %2 ").arg(fileName, file.errorString()));
    if (!writer->writeData(&file, part, unit)) {
        // Rows may already have been written when a writer fails; cancelling keeps that partial
        // content from being committed.
        file.cancelWriting();
        return report(writer->errorText());
    }
    QString reason;
    if (!commitSaveFile(file, &reason))
        return report(tr("The template could not be written: %1").arg(reason));
    if (errorText)
        errorText->clear();
    return true;
}
