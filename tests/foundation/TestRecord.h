/*
 * Declares a record that describes its own elements by index, together with the states, manager,
 * file and stream that carry it to XML and back. The file and stream classes are the entry points:
 * writing calls the record's own write functions, and reading builds a manager whose states fill
 * the record in place. States and managers hold plain pointers to records they do not own, so the
 * record must outlive the reading.
 */
#pragma once

#include "foundation/QzanElementTable.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/QzanXml_ParseState_Base.h"

#include <memory>
#include <vector>

// A small persistable class for the tests: an attribute, five value elements and a child list
// of records, written through the element-table protocol and read through parse states.
class TestRecord : public QzanElementTable
{
public:
    // Serves as the tag when writing and as the expected name when reading, for the root and for
    // nested records alike.
    static const char *const kXmlName;

    QString label;   // attribute "Label"
    QString name;    // "Name"
    double length = 0; // "Length"
    int count = 0;   // "Count"; a text that is no integer is refused with 1014
    bool flag = false; // "Flag"
    QString notes;   // "Notes"
    // Owns the nested records; the unique pointers also make the class impossible to copy.
    std::vector<std::unique_ptr<TestRecord>> records; // child list "Records"

    // Appends an empty record; the reference stays valid while the list grows, because the list
    // stores pointers.
    TestRecord &addRecord();
    bool operator==(const TestRecord &other) const;

    int elementCount() const override;
    int elementIndex(const QByteArray &name) const override;
    const char *elementName(int index) const override;
    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    int elementKind(int index) const override;
    int elementType(int index) const override;
    void *elementAddress(int index) override;
    int32_t writeXml(QzanXmlFile &file) const override;
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeXmlB(QzanXmlStream &stream) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

private:
    // Defined in the source file, which is enough because the public write functions there are its
    // only callers.
    template <typename Writer> int32_t writeObject(Writer &writer) const;
    template <typename Writer> int32_t writeRecords(Writer &writer) const;
};

// Fills one record: values go through setValue by element name, and Records leads to a list state
// on the same record.
class TestRecord_ParseState : public QzanXml_ParseState_Base
{
public:
    TestRecord_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, TestRecord *record);

    bool isValueElement(const QString &name) override;
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

private:
    TestRecord *m_record;
};

// Stores no values itself; each Record element it meets becomes a new entry of the owner's list
// with a state to fill it.
class TestRecord_Records_ParseState : public QzanXml_ParseState_Base
{
public:
    TestRecord_Records_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, TestRecord *owner);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;
    bool setValue(const QString &name, const QString &text) override;
    bool endElement(const QString &name) override;

private:
    TestRecord *m_owner;
};

class TestRecord_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit TestRecord_ParseManager(TestRecord *record);
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    TestRecord *m_record;
};

class TestRecord_File : public QzanXmlFile
{
public:
    explicit TestRecord_File(const QString &fileName);
    int32_t write(const TestRecord *record);
    int32_t read(TestRecord *record);
};

// Works on a byte array instead of a named file; the mode given at construction must suit the
// call, writing or reading.
class TestRecord_Stream : public QzanXmlStream
{
public:
    TestRecord_Stream(QByteArray *array, QIODevice::OpenMode mode);
    int32_t writeTo(const TestRecord *record);
    int32_t readFrom(TestRecord *record);
};
