/*
 * Decides whether two manufacturer names mean one maker, using a map from normalised codes and
 * names to record numbers. The map is built at the first comparison that needs it and dropped by
 * reset. Building and lookup both go through normalizedName, so their keys agree.
 */
#include "motors/CEngineVendorDatabase.h"

#include <QRegularExpression>

namespace {

enum Field : int { CodeField = 0, NamesField = 1 };

} // namespace

QString CEngineVendorDatabase::normalizedName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return QString(name).remove(blanks).toLower();
}

CEngineVendorDatabase::CEngineVendorDatabase() = default;

CEngineVendorDatabase::~CEngineVendorDatabase() = default;

bool CEngineVendorDatabase::buildVendorMap()
{
    m_vendorMap.clear();
    // Record 0 is the header.
    for (int n = 1; n < recordCount(); ++n) {
        if (!ReadRecord(n, true))
            continue;
        m_vendorMap.insert(normalizedName(fieldOrEmpty(CodeField)), n);
        if (fieldCount() <= NamesField)
            continue;
        const QStringList names = fieldOrEmpty(NamesField).split(QLatin1Char(','), Qt::KeepEmptyParts);
        // A name listed under two records ends up with the later one, since insert replaces.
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
    // Once opening has failed, the file is not tried again while openFailures is not 0.
    if (exact || !hasFileName() || openFailures() != 0 || !open(true))
        return false;
    if (m_vendorMap.isEmpty())
        buildVendorMap();
    // The defaults differ, so two unlisted names do not match each other.
    return m_vendorMap.value(a, -1) == m_vendorMap.value(b, -2);
}

bool CEngineVendorDatabase::vendorRecord(int n, QString &name, QStringList &codes)
{
    name.clear();
    codes.clear();
    if (n <= 0 || n >= recordCount() || !ReadRecord(n, true))
        return false;
    const QString code = fieldOrEmpty(CodeField).trimmed();
    name = fieldOrEmpty(NamesField).section(QLatin1Char(','), 0, 0).trimmed();
    if (name.isEmpty())
        name = code;
    if (!code.isEmpty())
        codes.append(code);
    return true;
}

void CEngineVendorDatabase::reset()
{
    COXDatabase::reset();
    m_vendorMap.clear();
}
