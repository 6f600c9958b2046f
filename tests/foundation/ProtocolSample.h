#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanElementTable.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <memory>
#include <vector>

// Small persistable classes built on the generic element-table machinery: the run over a spec
// table and typed members, the write sequence, and the generic parse states.
class TableSample : public QzanElementTable
{
public:
    int elementCount() const override { return specs().count(); }
    int elementIndex(const QByteArray &name) const override { return specs().indexOf(name); }
    const char *elementName(int index) const override { return specs().name(index); }
    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    int elementKind(int index) const override { return specs().kind(index); }
    int elementType(int index) const override { return specs().type(index); }
    void *elementAddress(int index) override { return QzanElementText::address(member(index)); }
    int32_t writeXml(QzanXmlFile &file) const override;
    int32_t writeChildren(QzanXmlFile &) const override { return 0; }
    int32_t writeXmlB(QzanXmlStream &stream) const override;
    int32_t writeChildrenB(QzanXmlStream &) const override { return 0; }

    virtual const QzanElementSpecTable &specs() const = 0;
    virtual QzanElementMember member(int index) const = 0;
    virtual QString xmlName() const = 0;

    // A code that writeXml and writeXmlB return at once, as a failing output would.
    int32_t failWith = 0;
};

// An attribute "Label", values, runtime-only values, an object reference and the child list
// "Children".
class ProtocolSample : public TableSample
{
public:
    QString label;
    double length = 25;
    int32_t count = 0; // refuses a text that is no integer with 1014
    bool flag = false;
    QString name;
    QzanColor color;
    double scratch = 0;
    void *owner = nullptr;
    std::vector<std::unique_ptr<ProtocolSample>> children;

    ProtocolSample &addChild();

    int32_t setElementTextAt(int index, const QString &text) override;
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;
    const QzanElementSpecTable &specs() const override;
    QzanElementMember member(int index) const override;
    QString xmlName() const override { return QStringLiteral("Sample"); }
};

// Only an attribute "Id" and a runtime-only value.
class AttributeSample : public TableSample
{
public:
    QString id;
    double cache = 0;

    const QzanElementSpecTable &specs() const override;
    QzanElementMember member(int index) const override;
    QString xmlName() const override { return QStringLiteral("Marker"); }
};

// An attribute "Kind" and the raw text "Text", as the content of the element "Ident".
class TextSample : public TableSample
{
public:
    QString kind;
    QString text;

    const QzanElementSpecTable &specs() const override;
    QzanElementMember member(int index) const override;
    QString xmlName() const override { return QStringLiteral("Ident"); }
};

// Only a child list "Items" and a runtime-only value.
class ListSample : public TableSample
{
public:
    double cache = 0;
    std::vector<std::unique_ptr<ProtocolSample>> items;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;
    const QzanElementSpecTable &specs() const override;
    QzanElementMember member(int index) const override;
    QString xmlName() const override { return QStringLiteral("Holder"); }
};

class ProtocolSample_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    ProtocolSample_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, ProtocolSample *sample);
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    ProtocolSample *m_sample;
};

class ProtocolSample_Children_ParseState : public QzanXml_List_ParseState
{
public:
    ProtocolSample_Children_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                       ProtocolSample *owner);
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    ProtocolSample *m_owner;
};

class ProtocolSample_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit ProtocolSample_ParseManager(ProtocolSample *sample) : m_sample(sample) {}
    explicit ProtocolSample_ParseManager(TextSample *text) : m_text(text) {}
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    ProtocolSample *m_sample = nullptr;
    TextSample *m_text = nullptr;
};
