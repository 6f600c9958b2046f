#include "motors/CEngineVendorDatabase.h"

#include <QRegularExpression>

namespace {

enum Field : int { CodeField = 0, NamesField = 1 };

QString normalizedName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return QString(name).remove(blanks).toLower();
}

} // namespace

CEngineVendorDatabase::CEngineVendorDatabase() = default;

CEngineVendorDatabase::~CEngineVendorDatabase() = default;

bool CEngineVendorDatabase::buildVendorMap()
{
    m_vendorMap.clear();
    for (int n = 1; n < recordCount(); ++n) {
        if (!ReadRecord(n, true))
            continue;
        m_vendorMap.insert(normalizedName(fieldOrEmpty(CodeField)), n);
        if (fieldCount() <= NamesField)
            continue;
        const QStringList names = fieldOrEmpty(NamesField).split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (const QString &name : names)
            m_vendorMap.insert(normalizedName(name), n);
    }
    return true;
}

bool CEngineVendorDatabase::vendorsMatch(const QString &first, const QString &second, bool exact)
{
    const QString a = normalizedName(first);
    const QString b = normalizedName(second);
    if (a == b || b == QLatin1String("all"))
        return true;
    if (exact || !hasFileName() || openFailures() != 0 || !open(true))
        return false;
    if (m_vendorMap.isEmpty())
        buildVendorMap();
    return m_vendorMap.value(a, -1) == m_vendorMap.value(b, -2);
}

void CEngineVendorDatabase::reset()
{
    COXDatabase::reset();
    m_vendorMap.clear();
}
