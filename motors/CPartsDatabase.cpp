/*
 * Keeps a parts catalogue sorted by manufacturer and then part number, and lets callers scan and
 * search it. Saving compares the write fields with the records on file to find the part's place,
 * and asks before an existing part is replaced. Scans and searches share one filter and one next
 * record number, so only one of them can be under way at a time. Records are walked from 1 up to,
 * but not including, recordCount().
 */
#include "motors/CPartsDatabase.h"


#include <algorithm>

namespace {

const char kReplaceQuestion[] = QT_TRANSLATE_NOOP(
    "CPartsDatabase",
    "Are you sure you want to replace the existing database record:\nMfg: %1 , Part #: %2, Desc: %3\nwith new "
    "information?");
const char kDuplicatePart[] = QT_TRANSLATE_NOOP(
    "CPartsDatabase", "Unable to write duplcate records to database: \"%1\".\nMfg: %2, Part: %3, Desc: %4");

} // namespace

CPartsDatabase::CPartsDatabase() = default;

CPartsDatabase::CPartsDatabase(const QString &fileName)
    : COXDatabase(fileName)
{
}

CPartsDatabase::~CPartsDatabase() = default;

QString CPartsDatabase::partDescription() const
{
    return fieldOrEmpty(PartNumberField) + QLatin1Char(' ') + fieldOrEmpty(DescriptionField);
}

bool CPartsDatabase::savePart()
{
    // The result -1 means there is no place to write: the file could not be read, or the part
    // exists and the user declined. With overwrite set the question is not asked.
    return writeLocatedRecord([this](bool overwrite, bool &exists) {
        const int position = findInsertPosition(exists);
        return position < 0 || (exists && !overwrite && !confirmReplace()) ? -1 : position;
    });
}

bool CPartsDatabase::confirmReplace()
{
    // One arg call takes all three values, so a percent sign inside a description is not mistaken
    // for a placeholder.
    const QString text = tr(kReplaceQuestion).arg(writeField(ManufacturerField), writeField(PartNumberField),
                                                  writeField(DescriptionField));
    // No and Cancel both count as a refusal.
    return askQuestion(text, QzanPromptService::Yes | QzanPromptService::No | QzanPromptService::Cancel,
                       QzanPromptService::No)
        == QzanPromptService::Yes;
}

int CPartsDatabase::beginScan(const QString &manufacturer)
{
    m_manufacturerFilter = manufacturer;
    m_nextScanRecord = 1;
    return nextMatch();
}

int CPartsDatabase::nextMatch()
{
    while (m_nextScanRecord < recordCount()) {
        // Advanced before the read, so the next call goes on behind this record whether it
        // matched, was filtered out or could not be read.
        const int n = m_nextScanRecord++;
        if (!ReadRecord(n, true))
            continue;
        if (m_manufacturerFilter.isEmpty()
            || fieldOrEmpty(ManufacturerField).compare(m_manufacturerFilter, Qt::CaseInsensitive) == 0)
            return n;
    }
    return -1;
}

bool CPartsDatabase::findPart(const QString &manufacturer, const QString &partNumber)
{
    // Restarts the shared scan, so a scan in progress is lost. On a hit the loop stops right after
    // the read, which leaves that record current.
    for (int n = beginScan(manufacturer); n >= 0; n = nextMatch()) {
        if (fieldOrEmpty(PartNumberField).compare(partNumber, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool CPartsDatabase::WriteRecord(int n, bool replace)
{
    if (!prepareRewrite())
        return false;
    for (int i = 1; i < recordCount(); ++i) {
        // A record being replaced may keep its own three values, so it is not compared with
        // itself.
        if (replace && i == n)
            continue;
        // An unread record could be the duplicate, so a failure refuses the write instead of
        // moving on as nextMatch does.
        if (!readRecordForUpdate(i))
            return false;
        if (fieldCount() >= 3 && fieldOrEmpty(ManufacturerField) == writeField(ManufacturerField)
            && fieldOrEmpty(PartNumberField) == writeField(PartNumberField)
            && fieldOrEmpty(DescriptionField) == writeField(DescriptionField)) {
            showMessage(tr(kDuplicatePart).arg(fileName(), writeField(ManufacturerField),
                                               writeField(PartNumberField), writeField(DescriptionField)));
            return false;
        }
    }
    return COXDatabase::WriteRecord(n, replace);
}

int CPartsDatabase::findExistingPart()
{
    const QString manufacturer = writeField(ManufacturerField);
    const QString partNumber = writeField(PartNumberField);
    for (int n = 1; n < recordCount(); ++n) {
        if (!readRecordForUpdate(n))
            return -1;
        if (fieldOrEmpty(ManufacturerField) == manufacturer && fieldOrEmpty(PartNumberField) == partNumber)
            return n;
    }
    return -1;
}

// Finds the manufacturer's first record, then walks its part numbers. With parts A1 and A3 of one
// manufacturer at records 4 and 5, A2 gets 5 and A9 gets 6, just behind them. Strings compare by
// character code, so "a" sorts after "B".
int CPartsDatabase::findInsertPosition(bool &exists)
{
    exists = false;
    if (!prepareRewrite())
        return -1;
    const QString manufacturer = writeField(ManufacturerField);
    const QString partNumber = writeField(PartNumberField);
    const int count = recordCount();
    int n = 1;
    for (; n < count; ++n) {
        if (!readRecordForUpdate(n))
            return -1;
        if (fieldOrEmpty(ManufacturerField) == manufacturer)
            break;
    }
    // One past the last record, which appends unless an earlier place is found.
    int position = count;
    if (n < count) {
        // Within the manufacturer's records: the part itself or the first part number after it.
        for (; n < count; ++n) {
            if (!readRecordForUpdate(n))
                return -1;
            const QString number = fieldOrEmpty(PartNumberField);
            if (fieldOrEmpty(ManufacturerField) != manufacturer)
                break;
            if (number == partNumber) {
                exists = true;
                break;
            }
            if (number > partNumber)
                break;
        }
        position = n;
    } else {
        // A new manufacturer goes before the first manufacturer that sorts after it.
        for (n = 1; n < count; ++n) {
            if (!readRecordForUpdate(n))
                return -1;
            if (fieldOrEmpty(ManufacturerField) > manufacturer) {
                position = n;
                break;
            }
        }
    }
    // An empty file may give a count of 0, but a part's place is at least 1.
    position = std::max(position, 1);
    if (!exists) {
        // The walk above relies on sorted records. In a file that is out of order the part may
        // stand elsewhere, so the whole file is searched before it counts as new.
        const int existing = findExistingPart();
        if (existing > 0) {
            exists = true;
            position = existing;
        }
    }
    return position;
}
