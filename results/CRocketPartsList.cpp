/*
 * Writes a rocket's parts as HTML by recursion: generateReport brings the mass data up to date,
 * then hands the parts of each stage to listParts, which calls itself for attached parts. Both
 * append to one shared document, so the order of the calls is the order of the text.
 */
#include "results/CRocketPartsList.h"

#include "foundation/NumericHelpers.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"

CRocketPartsList::CRocketPartsList() = default;

int CRocketPartsList::generateReport(QString *output)
{
    if (!m_rocket) {
        output->clear();
        return 0;
    }
    m_report.document += QLatin1String("<html>");
    const int stages = m_rocket->stageCount();
    m_rocket->updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
    m_rocket->setRecalculate(true);
    m_rocket->RecalculateData();
    listParts(m_rocket->stage3Parts(), tr("Sustainer parts"));
    // With two stages this is the only booster; with three it is the second, and stage 1 the
    // first.
    if (stages >= 2)
        listParts(m_rocket->stage2Parts(), stages == 2 ? tr("Booster parts") : tr("2nd Booster parts"));
    if (stages >= 3)
        listParts(m_rocket->stage1Parts(), tr("1st Booster parts"));
    m_report.document += QLatin1String("</html>\n");
    *output = m_report.document;
    return output->size();
}

void CRocketPartsList::listParts(const CRocketPartList &parts, const QString &heading)
{
    if (!heading.isEmpty())
        m_report.addTag("h2", heading, true);
    for (const CRocketPart *part : parts) {
        QString summary;
        part->summaryText(summary);
        m_report.addTag("h3", summary, true);
        m_report.beginList(0);
        QString description;
        part->appendDescription(description);
        m_report.addTag("li", description, true);
        QString massProperties;
        part->massPropertiesText(massProperties);
        m_report.addTag("li", massProperties, true);
        // Rounding to five decimals makes 0.000004 g count as zero; subassemblies are exempt.
        if (roundToDecimals(part->mass(MassUnit::Gram), 5) == 0 && part->partType() != PartType::SubAssembly)
            m_report.addTag("li", tr("NOTE: This part's mass is zero. Possible missing specs."), true);
        m_report.document += QLatin1String("</ul><br>");
        // The empty heading keeps attached parts under their parent's stage heading.
        listParts(part->attachedParts(), QString());
    }
}
