/*
 * Compares, writes and reads a tree of records as XML. One index order ties together the enum, the
 * element table and the address list, and access by index relies on it. Writing runs writeObject
 * for a record and writeRecords for its list, which reach each other through the virtual write
 * functions until the tree is done. Reading goes the other way: a record state stores values, a
 * Records element leads to a list state, and that state adds a record and the state that fills it.
 */
#include "TestRecord.h"

#include "foundation/QzanErrors.h"

#include <QLocale>

#include <iterator>
#include <type_traits>

namespace {

struct Element
{
    const char *name;
    int kind;
    int type;
};

// Must keep the order of the rows in kElements and of the addresses in elementAddress, since these
// values index both.
enum Index { LabelIndex, NameIndex, LengthIndex, CountIndex, FlagIndex, NotesIndex, RecordsIndex };

const Element kElements[] = {
    {"Label", QzanElementKind::Attribute, QzanValueType::Text},
    {"Name", QzanElementKind::Element, QzanValueType::Text},
    {"Length", QzanElementKind::Element, QzanValueType::Length},
    {"Count", QzanElementKind::Element, QzanValueType::Integer},
    {"Flag", QzanElementKind::Element, QzanValueType::None},
    {"Notes", QzanElementKind::Element, QzanValueType::Text},
    {"Records", QzanElementKind::ChildList, QzanValueType::None},
};

constexpr int kCount = static_cast<int>(std::size(kElements));

// False for an empty string makes the writing loops leave that attribute or element out; text then
// keeps its old content.
bool textOf(const QString &value, QString &text)
{
    if (value.isEmpty())
        return false;
    text = value;
    return true;
}

} // namespace

const char *const TestRecord::kXmlName = "Record";

TestRecord &TestRecord::addRecord()
{
    records.push_back(std::make_unique<TestRecord>());
    return *records.back();
}

// Compares the whole tree, with the records in order and length exactly. The sizes are compared
// first, so the loop can index both lists.
bool TestRecord::operator==(const TestRecord &other) const
{
    if (label != other.label || name != other.name || length != other.length || count != other.count
        || flag != other.flag || notes != other.notes || records.size() != other.records.size())
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!(*records[i] == *other.records[i]))
            return false;
    }
    return true;
}

int TestRecord::elementCount() const
{
    return kCount;
}

// The match is exact, including case; -1 means that no row has the name.
int TestRecord::elementIndex(const QByteArray &name) const
{
    for (int i = 0; i < kCount; ++i) {
        if (name == kElements[i].name)
            return i;
    }
    return -1;
}

const char *TestRecord::elementName(int index) const
{
    return index >= 0 && index < kCount ? kElements[index].name : nullptr;
}

bool TestRecord::elementTextAt(int index, QString &text) const
{
    switch (index) {
    case LabelIndex:
        return textOf(label, text);
    case NameIndex:
        return textOf(name, text);
    case LengthIndex:
        // Writes the fewest digits that read back as the same double, so 0.1 becomes "0.1" and a
        // round trip keeps operator== true for this value.
        text = QString::number(length, 'g', QLocale::FloatingPointShortest);
        return true;
    case CountIndex:
        text = QString::number(count);
        return true;
    case FlagIndex:
        text = flag ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    case NotesIndex:
        return textOf(notes, text);
    // Records ends up here as well, since a child list has no text of its own.
    default:
        return false;
    }
}

int32_t TestRecord::setElementTextAt(int index, const QString &text)
{
    bool ok = false;
    switch (index) {
    case LabelIndex:
        label = text;
        break;
    case NameIndex:
        name = text;
        break;
    case LengthIndex: {
        const double value = text.toDouble(&ok);
        // Unlike Count, a text that is no number keeps the old length and still returns Ok.
        if (ok)
            length = value;
        break;
    }
    case CountIndex: {
        const int value = text.toInt(&ok);
        if (!ok)
            return QzanResult::ElementParse;
        count = value;
        break;
    }
    case FlagIndex:
        // Any nonzero integer sets the flag; toInt gives 0 for a text that is no integer, so
        // "true" clears it.
        flag = text.toInt() != 0;
        break;
    case NotesIndex:
        notes = text;
        break;
    // Records and indexes outside the table are ignored and reported as Ok.
    default:
        break;
    }
    return QzanResult::Ok;
}

int TestRecord::elementKind(int index) const
{
    return index >= 0 && index < kCount ? kElements[index].kind : 0;
}

int TestRecord::elementType(int index) const
{
    return index >= 0 && index < kCount ? kElements[index].type : 0;
}

void *TestRecord::elementAddress(int index)
{
    void *const addresses[] = {&label, &name, &length, &count, &flag, &notes, &records};
    return index >= 0 && index < kCount ? addresses[index] : nullptr;
}

// One body serves file and stream. With attributes but no content it writes a single empty tag,
// with neither it writes nothing and returns Ok, and otherwise it writes the start tag, the value
// elements, the child list and the end tag. Attributes come first because they must stand inside
// the start tag that is still open.
template <typename Writer> int32_t TestRecord::writeObject(Writer &writer) const
{
    const bool content = hasContent();
    QString text;
    if (hasAttributes()) {
        writer.writeStartTagOpen(kXmlName, 1);
        for (int i = 0; i < kCount; ++i) {
            if (elementKind(i) == QzanElementKind::Attribute && elementTextAt(i, text))
                writer.writeAttribute(elementName(i), text);
        }
        if (!content)
            return writer.closeEmptyTag(kXmlName, 1);
        writer.closeStartTag(kXmlName, 1);
    } else {
        if (!content)
            return QzanResult::Ok;
        writer.writeStartTag(kXmlName, 1);
    }
    for (int i = 0; i < kCount; ++i) {
        // The kind test skips the attributes, already written above, and the child list, which
        // follows the values.
        if (elementKind(i) == QzanElementKind::Element && elementTextAt(i, text)) {
            if (const int32_t result = writer.writeTextElement(elementName(i), text))
                return result;
        }
    }
    // Chosen at compile time, because each of the two functions takes only its own writer type and
    // the other call must not be compiled.
    if constexpr (std::is_same_v<Writer, QzanXmlFile>)
        writeChildren(writer);
    else
        writeChildrenB(writer);
    return writer.writeEndTag(kXmlName, 1);
}

// Writes the Records tags even around an empty list. Each record writes itself through writeObject
// again, which handles its own list in turn.
template <typename Writer> int32_t TestRecord::writeRecords(Writer &writer) const
{
    writer.writeStartTag(kElements[RecordsIndex].name, 1);
    for (const auto &record : records) {
        if constexpr (std::is_same_v<Writer, QzanXmlFile>)
            record->writeXml(writer);
        else
            record->writeXmlB(writer);
    }
    return writer.writeEndTag(kElements[RecordsIndex].name, 1);
}

int32_t TestRecord::writeXml(QzanXmlFile &file) const
{
    return writeObject(file);
}

int32_t TestRecord::writeChildren(QzanXmlFile &file) const
{
    return writeRecords(file);
}

int32_t TestRecord::writeXmlB(QzanXmlStream &stream) const
{
    return writeObject(stream);
}

int32_t TestRecord::writeChildrenB(QzanXmlStream &stream) const
{
    return writeRecords(stream);
}

TestRecord_ParseState::TestRecord_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                             TestRecord *record)
    : QzanXml_ParseState_Base(elementName, manager), m_record(record)
{
}

// True for attributes, values and raw text in the table; false for Records, which needs a child
// state, and for unknown names.
bool TestRecord_ParseState::isValueElement(const QString &name)
{
    const int index = m_record->elementIndex(name.toLocal8Bit());
    return index >= 0 && m_record->elementKind(index) != QzanElementKind::ChildList;
}

std::unique_ptr<QzanXml_ParseState_Base> TestRecord_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(kElements[RecordsIndex].name))
        return std::make_unique<TestRecord_Records_ParseState>(name, manager(), m_record);
    // An unknown element gets a state of its own here, while the list state answers an unexpected
    // name with null.
    return std::make_unique<QzanXml_FlushUnknownElement>(name, manager());
}

bool TestRecord_ParseState::setValue(const QString &name, const QString &text)
{
    // The record's own tag name arrives here too and is accepted without storing anything, since
    // it is no row of the table.
    if (name == QLatin1String(TestRecord::kXmlName))
        return true;
    const int index = m_record->elementIndex(name.toLocal8Bit());
    if (index < 0) {
        manager()->addError(QStringLiteral("Unknown element %1 for class TestRecord.").arg(name),
                            QzanResult::UnknownElement);
        return false;
    }
    // Count is the one element whose text can fail here; the error is recorded with the name and
    // text, and the record keeps its old count.
    if (m_record->setElementTextAt(index, text) != QzanResult::Ok) {
        manager()->addElementError(name, text, QzanResult::ElementParse);
        return false;
    }
    return true;
}

bool TestRecord_ParseState::endElement(const QString &)
{
    return true;
}

TestRecord_Records_ParseState::TestRecord_Records_ParseState(const QString &elementName,
                                                             QzanXml_ParseManager_Base *manager, TestRecord *owner)
    : QzanXml_ParseState_Base(elementName, manager), m_owner(owner)
{
}

std::unique_ptr<QzanXml_ParseState_Base> TestRecord_Records_ParseState::createChildState(const QString &name)
{
    // The list holds nothing but records. The new one joins the owner's list before its content is
    // read, so it stays there even if reading stops inside it.
    if (name != QLatin1String(TestRecord::kXmlName))
        return nullptr;
    return std::make_unique<TestRecord_ParseState>(name, manager(), &m_owner->addRecord());
}

bool TestRecord_Records_ParseState::setValue(const QString &, const QString &)
{
    return true;
}

bool TestRecord_Records_ParseState::endElement(const QString &)
{
    return true;
}

TestRecord_ParseManager::TestRecord_ParseManager(TestRecord *record) : m_record(record)
{
}

std::unique_ptr<QzanXml_ParseState_Base> TestRecord_ParseManager::createRootState(const QString &elementName)
{
    // A document with another root element gets no state, and the record is left untouched.
    if (elementName != QLatin1String(TestRecord::kXmlName))
        return nullptr;
    return std::make_unique<TestRecord_ParseState>(elementName, this, m_record);
}

TestRecord_File::TestRecord_File(const QString &fileName) : QzanXmlFile(fileName)
{
}

int32_t TestRecord_File::write(const TestRecord *record)
{
    if (!record) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // writeDocument receives the body as a function, so it decides when the record is written
    // within the document.
    return writeDocument([this, record] { return record->writeXml(*this); });
}

int32_t TestRecord_File::read(TestRecord *record)
{
    if (!record) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // Nothing here clears the record first: values are overwritten, but child records are
    // appended, so reading the same document twice into one record doubles its list.
    TestRecord_ParseManager manager(record);
    return readDocument(manager, 1 << 20, 1 << 20);
}

TestRecord_Stream::TestRecord_Stream(QByteArray *array, QIODevice::OpenMode mode) : QzanXmlStream(array, mode)
{
}

int32_t TestRecord_Stream::writeTo(const TestRecord *record)
{
    // Writes the record element directly, without the document step that write uses for a file.
    return record ? record->writeXmlB(*this) : QzanResult::NullPointer;
}

int32_t TestRecord_Stream::readFrom(TestRecord *record)
{
    if (!record) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    TestRecord_ParseManager manager(record);
    return readDocument(manager, 1 << 20);
}
