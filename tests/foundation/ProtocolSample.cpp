/*
 * Gives the sample classes their element tables, typed member access, writing and parse states. A
 * spec table and a member switch share one index: text access takes the member at that index and
 * leaves the conversion to QzanElementText, except that Count is parsed here. Writing starts in
 * writeXml or writeXmlB, and child lists are handed over as plain pointers. Reading starts in
 * createRootState, and nested samples alternate between a state for the sample and a state for its
 * Children list.
 */
#include "ProtocolSample.h"

#include "foundation/QzanErrors.h"

namespace {

// The position of a row is the index that ProtocolSample::member switches on, so a row added or
// moved here needs the same change there.
const QzanElementSpec kSampleElements[] = {
    {"Label", QzanElementKind::Attribute, QzanValueType::Text},
    {"Length", QzanElementKind::Element, QzanValueType::Length},
    {"Count", QzanElementKind::Element, QzanValueType::Integer},
    {"Flag", QzanElementKind::Element, QzanValueType::None},
    {"Name", QzanElementKind::Element, QzanValueType::Text},
    {"Color", QzanElementKind::Element, QzanValueType::None},
    {"Scratch", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"Owner", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"Children", QzanElementKind::ChildList, QzanValueType::None},
};

const QzanElementSpec kAttributeElements[] = {
    {"Id", QzanElementKind::Attribute, QzanValueType::Text},
    {"Cache", QzanElementKind::RuntimeOnly, QzanValueType::Number},
};

const QzanElementSpec kListElements[] = {
    {"Cache", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"Items", QzanElementKind::ChildList, QzanValueType::None},
};

const QzanElementSpec kTextElements[] = {
    {"Kind", QzanElementKind::Attribute, QzanValueType::Text},
    {"Text", QzanElementKind::RawText, QzanValueType::Text},
};

// Row of Count in kSampleElements, counted from 0; it must follow that row if the table changes.
enum { ProtocolCountIndex = 2 };

} // namespace

bool TableSample::elementTextAt(int index, QString &text) const
{
    return QzanElementText::format(member(index), text);
}

int32_t TableSample::setElementTextAt(int index, const QString &text)
{
    return QzanElementText::parse(member(index), text);
}

int32_t TableSample::writeXml(QzanXmlFile &file) const
{
    // A nonzero failWith is returned before writeObject runs, so nothing of this object is
    // written.
    return failWith ? failWith : writeObject(file, xmlName());
}

int32_t TableSample::writeXmlB(QzanXmlStream &stream) const
{
    return failWith ? failWith : writeObject(stream, xmlName());
}

ProtocolSample &ProtocolSample::addChild()
{
    // The vector holds pointers, so the returned reference stays valid when later children make
    // the vector grow.
    children.push_back(std::make_unique<ProtocolSample>());
    return *children.back();
}

int32_t ProtocolSample::setElementTextAt(int index, const QString &text)
{
    // Count is parsed here so that a bad text gives an error code of its own: "12" stores 12,
    // while "12x" or an empty text returns ElementParse and leaves count as it was.
    if (index == ProtocolCountIndex) {
        bool ok = false;
        const int32_t value = text.toInt(&ok);
        if (!ok)
            return QzanResult::ElementParse;
        count = value;
        return QzanResult::Ok;
    }
    return TableSample::setElementTextAt(index, text);
}

int32_t ProtocolSample::writeChildren(QzanXmlFile &file) const
{
    // The list borrows the children in their order; they stay owned by the vector of unique
    // pointers.
    std::vector<const ProtocolSample *> list;
    for (const auto &child : children)
        list.push_back(child.get());
    return writeChildList(file, QStringLiteral("Children"), list);
}

int32_t ProtocolSample::writeChildrenB(QzanXmlStream &stream) const
{
    std::vector<const ProtocolSample *> list;
    for (const auto &child : children)
        list.push_back(child.get());
    return writeChildList(stream, QStringLiteral("Children"), list);
}

const QzanElementSpecTable &ProtocolSample::specs() const
{
    // Built on the first call and then shared by all instances, since the rows are the same for
    // each object.
    static const QzanElementSpecTable table(kSampleElements);
    return table;
}

QzanElementMember ProtocolSample::member(int index) const
{
    // The function is const because elementTextAt reads through it, yet setElementTextAt and
    // elementAddress need a writable pointer from the same place, so the const is cast away here.
    auto *self = const_cast<ProtocolSample *>(this);
    switch (index) {
    case 0:
        return &self->label;
    case 1:
        return &self->length;
    case ProtocolCountIndex:
        return &self->count;
    case 3:
        return &self->flag;
    case 4:
        return &self->name;
    case 5:
        return &self->color;
    case 6:
        return &self->scratch;
    case 7:
        // The wrapper keeps the owner pointer apart from the plain values, which are passed as
        // bare addresses; the child list below is wrapped for the same purpose.
        return QzanReferenceMember{&self->owner};
    case 8:
        return QzanChildListMember{&self->children};
    default:
        // An index outside the table gives an empty member instead of a pointer.
        return {};
    }
}

const QzanElementSpecTable &AttributeSample::specs() const
{
    static const QzanElementSpecTable table(kAttributeElements);
    return table;
}

QzanElementMember AttributeSample::member(int index) const
{
    auto *self = const_cast<AttributeSample *>(this);
    switch (index) {
    case 0:
        return &self->id;
    case 1:
        return &self->cache;
    default:
        return {};
    }
}

const QzanElementSpecTable &TextSample::specs() const
{
    static const QzanElementSpecTable table(kTextElements);
    return table;
}

QzanElementMember TextSample::member(int index) const
{
    auto *self = const_cast<TextSample *>(this);
    switch (index) {
    case 0:
        return &self->kind;
    case 1:
        return &self->text;
    default:
        return {};
    }
}

// Works as in ProtocolSample, but under the tag Items; the entries are themselves ProtocolSample
// objects.
int32_t ListSample::writeChildren(QzanXmlFile &file) const
{
    std::vector<const ProtocolSample *> list;
    for (const auto &item : items)
        list.push_back(item.get());
    return writeChildList(file, QStringLiteral("Items"), list);
}

int32_t ListSample::writeChildrenB(QzanXmlStream &stream) const
{
    std::vector<const ProtocolSample *> list;
    for (const auto &item : items)
        list.push_back(item.get());
    return writeChildList(stream, QStringLiteral("Items"), list);
}

const QzanElementSpecTable &ListSample::specs() const
{
    static const QzanElementSpecTable table(kListElements);
    return table;
}

QzanElementMember ListSample::member(int index) const
{
    auto *self = const_cast<ListSample *>(this);
    switch (index) {
    case 0:
        return &self->cache;
    case 1:
        return QzanChildListMember{&self->items};
    default:
        return {};
    }
}

ProtocolSample_ParseState::ProtocolSample_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                                     ProtocolSample *sample)
    : QzanXml_ElementTable_ParseState(elementName, manager, sample, QStringLiteral("Sample"),
                                      QStringLiteral("ProtocolSample")),
      m_sample(sample)
{
}

// Children needs a state that can create new samples, which the generic table state does not get
// from here; other names keep the generic handling.
std::unique_ptr<QzanXml_ParseState_Base> ProtocolSample_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String("Children"))
        return std::make_unique<ProtocolSample_Children_ParseState>(name, manager(), m_sample);
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

ProtocolSample_Children_ParseState::ProtocolSample_Children_ParseState(const QString &elementName,
                                                                       QzanXml_ParseManager_Base *manager,
                                                                       ProtocolSample *owner)
    : QzanXml_List_ParseState(elementName, manager), m_owner(owner)
{
}

// Accepts only Sample and returns null for another name. The child is added to its owner before
// its content is read, so the new state fills an object that already sits in the tree.
std::unique_ptr<QzanXml_ParseState_Base> ProtocolSample_Children_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String("Sample"))
        return nullptr;
    return std::make_unique<ProtocolSample_ParseState>(name, manager(), &m_owner->addChild());
}

// The constructor used decides which root is accepted: each one sets one pointer and leaves the
// other null, so a manager made for a ProtocolSample refuses Ident and one made for a TextSample
// refuses Sample. TextSample has no child list, so the generic table state serves it without a
// subclass.
std::unique_ptr<QzanXml_ParseState_Base> ProtocolSample_ParseManager::createRootState(const QString &elementName)
{
    if (elementName == QLatin1String("Sample") && m_sample)
        return std::make_unique<ProtocolSample_ParseState>(elementName, this, m_sample);
    if (elementName == QLatin1String("Ident") && m_text)
        return std::make_unique<QzanXml_ElementTable_ParseState>(elementName, this, m_text, elementName,
                                                                 QStringLiteral("TextSample"));
    return nullptr;
}
