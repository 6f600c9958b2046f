/*
 * Reads, writes, copies and compares the d attribute as an owned list of command runs. Parsing
 * cuts the text into tokens, collects numbers under the latest command letter and moves the runs
 * into the list once the whole text has passed. Drawing operations come in through appendCommand
 * instead, which hands out a run for the caller to fill. Both ways add to what is there, so
 * replacing a path by either needs clearItems first.
 */
#include "svg/QzanPathData.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"
#include "svg/QzanPathCommandTable.h"

#include <QStringList>

namespace {

// A run holds no numbers for a command without parameters, else whole repetitions, at least one.
bool hasValidCount(const QzanPathListItem &item)
{
    const int32_t perCommand = QzanPathCommandTable::command(item.command()).parameterCount;
    const std::size_t count = item.parameters().size();
    if (perCommand == 0)
        return count == 0;
    // For an arc, 7 or 14 numbers pass and 8 fail. The lower bound is needed because 0 % 7 is 0
    // too, so an arc letter without numbers would otherwise pass.
    return count >= std::size_t(perCommand) && count % perCommand == 0;
}

// Flags are single characters, so "01" at a flag position of an arc is two flags and "1.5" a flag
// and a number: the first character stays the token and the rest becomes the next token.
void splitFlagToken(QStringList &tokens, int at, const QzanPathListItem &item)
{
    const QzanPathCommand &command = QzanPathCommandTable::command(item.command());
    if (command.parameterCount == 0)
        return;
    // The count of stored numbers gives the position of the next one: with 10 in an arc run, 10 %
    // 7 is 3, the first flag.
    const bool flagPosition = command.parameterKinds[item.parameters().size() % command.parameterCount] == 'B';
    const QString token = tokens.at(at);
    if (!flagPosition || token.size() < 2 || (token.at(0) != QLatin1Char('0') && token.at(0) != QLatin1Char('1')))
        return;
    // At position 3 the token "0110" becomes "0" and "110"; the caller's next round, at position
    // 4, splits that into "1" and "10", leaving 10 as the x coordinate.
    tokens[at] = token.left(1);
    tokens.insert(at + 1, token.mid(1));
}

} // namespace

QzanPathData::QzanPathData() = default;

QzanPathData::~QzanPathData() = default;

QzanPathData::QzanPathData(const QzanPathData &other) : QzanBaseAttribute(other)
{
    other.copyInto(this);
}

QzanPathData &QzanPathData::operator=(const QzanPathData &other)
{
    if (this != &other) {
        // Cloning finishes before this object changes; the move then replaces the old items.
        QzanPathData copy(other);
        QzanBaseAttribute::operator=(copy);
        m_items = std::move(copy.m_items);
    }
    return *this;
}

int32_t QzanPathData::format(QString &text) const
{
    text.clear();
    for (const auto &item : m_items)
        item->format(text);
    return QzanResult::Ok;
}

int32_t QzanPathData::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t QzanPathData::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    QStringList tokens;
    int stopAt = 0;
    parseNumberList(tokens, trimmed, pathCommandLetters(), &stopAt);
    if (stopAt < trimmed.size())
        return QzanResult::InvalidPathParameter;

    ItemList parsed;
    std::unique_ptr<QzanPathListItem> current;
    // The size is read again each round because splitFlagToken may insert a token after the
    // current one.
    for (int i = 0; i < tokens.size(); ++i) {
        int32_t command = 0;
        bool absolute = true;
        if (lookupPathCommand(tokens.at(i), command, absolute)) {
            // A new letter ends the run before it, so its count can be judged now; the last run is
            // checked after the loop.
            if (current && !hasValidCount(*current))
                return QzanResult::InvalidParameterCount;
            if (current)
                parsed.push_back(std::move(current));
            current = std::make_unique<QzanPathListItem>(command, absolute);
            continue;
        }
        if (!current)
            return QzanResult::InvalidPathParameter;
        if (current->command() == QzanPathCommandTable::ArcTo)
            splitFlagToken(tokens, i, *current);
        double value = 0;
        if (!parseNumberText(tokens.at(i), value))
            return QzanResult::InvalidPathParameter;
        current->appendParameter(value);
    }
    if (current && !hasValidCount(*current))
        return QzanResult::InvalidParameterCount;
    if (current)
        parsed.push_back(std::move(current));

    // Text without runs leaves the set flag as it is.
    if (!parsed.empty())
        setValueSet(true);
    for (auto &item : parsed)
        m_items.push_back(std::move(item));
    return QzanResult::Ok;
}

bool QzanPathData::equals(const QzanPathData &other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->equals(*other.m_items[i]))
            return false;
    }
    return true;
}

QzanPathListItem *QzanPathData::appendCommand(int32_t command, bool absolute, int32_t &result)
{
    result = QzanResult::Ok;
    // Further pairs of a moveto run are linetos, so a move always starts a run of its own.
    if (!m_items.empty() && command != QzanPathCommandTable::MoveTo && m_items.back()->command() == command
        && m_items.back()->isAbsolute() == absolute)
        return m_items.back().get();
    if (command < 0 || command >= QzanPathCommandTable::CommandCount) {
        result = QzanResult::InvalidPathCommand;
        return nullptr;
    }
    m_items.push_back(std::make_unique<QzanPathListItem>(command, absolute));
    setValueSet(true);
    // Items live on the heap, so this pointer survives growth of the vector, until the item itself
    // is removed.
    return m_items.back().get();
}

QzanPathData *QzanPathData::copyInto(QzanPathData *target) const
{
    if (!target)
        target = new QzanPathData;
    // Collected apart because target may be this object: appending to m_items while iterating over
    // it would invalidate the loop.
    ItemList copies;
    for (const auto &item : m_items)
        copies.push_back(std::unique_ptr<QzanPathListItem>(item->clone()));
    for (auto &copy : copies)
        target->m_items.push_back(std::move(copy));
    return target;
}
