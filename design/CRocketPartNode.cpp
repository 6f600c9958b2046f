/*
 * Chooses the text, picture and colour of a tree node from its stage value or its part. A part
 * node built under a parent in a CRocketPartTree files itself in that tree's index, and its
 * destructor takes it out again. updateIcon compares the wanted picture and grey state with those
 * kept in the node and touches the item when they differ. keepRowSource and setPartText keep track
 * of whether the shown text and tip still match the values they were made from.
 */
#include "design/CRocketPartNode.h"

#include "design/CRocketPartTree.h"

#include "foundation/ShownText.h"
#include "svg/PictureFile.h"

#include <QBrush>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QTreeWidget>

#include <iterator>

namespace {

// The tree's icons are the program's own small pictures.
constexpr qint64 kMostIconPixels = 256 * 256;

const char *const kStageIcons[] = {":/images/camera_stages_1.png", ":/images/camera_stages_2.png",
                                   ":/images/camera_stages_3.png"};

struct PartIcon
{
    int32_t type;
    const char *image;
};

// Kinds with one picture; body tubes, transitions and rings choose theirs by their values.
const PartIcon kPartIcons[] = {
    {PartType::NoseCone, ":/images/tree_nosecone.png"},
    {PartType::FinSet, ":/images/tree_finset_simple.png"},
    {PartType::CustomFinSet, ":/images/tree_finset_custom.png"},
    {PartType::LaunchLug, ":/images/tree_lug_simple.png"},
    {PartType::Parachute, ":/images/tree_parachute_simple.png"},
    {PartType::Streamer, ":/images/tree_streamer_simple.png"},
    {PartType::MassObject, ":/images/tree_massobject_simple.png"},
    {PartType::SubAssembly, ":/images/tree_subassembly_simple.png"},
    {PartType::TubeFinSet, ":/images/tree_tubefins_simple.png"},
    {PartType::RingTail, ":/images/tree_ringtail_simple.png"},
    {PartType::ExternalPod, ":/images/tree_pod_simple.png"},
};

// By usage code: centering ring, bulkhead, engine block, sleeve, tube coupler.
const char *const kRingIcons[] = {":/images/tree_center_ring.png", ":/images/tree_ring_simple.png",
                                  ":/images/tree_ring_simple.png", ":/images/tree_sleeve_simple.png",
                                  ":/images/tree_tubecoupler_simple.png"};

// Gives null for a kind not listed and for a ring usage outside 0 to 4, which leaves the node
// without an icon. The names are string literals, so updateIcon can keep the pointer and compare
// it later.
const char *partImage(const CRocketPart &part)
{
    switch (part.partType()) {
    case PartType::BodyTube:
        return part.isInsideTube() ? ":/images/tree_inside_bodytube.png" : ":/images/tree_bodytube.png";
    case PartType::Transition:
        // Equal diameters, such as 24 and 24, take the expanding picture.
        return part.frontDiameter() > part.rearDiameter() ? ":/images/tree_transition_reduce.png"
                                                          : ":/images/tree_transition_expand.png";
    case PartType::Ring: {
        const int usage = part.usageCode();
        return usage >= 0 && usage < int(std::size(kRingIcons)) ? kRingIcons[usage] : nullptr;
    }
    default:
        for (const PartIcon &icon : kPartIcons) {
            if (icon.type == part.partType())
                return icon.image;
        }
        return nullptr;
    }
}

// The picture as an icon, read from the resources once: a design of many parts shows a few pictures
// many times.
QIcon treeIcon(const char *image)
{
    const QString path = QString::fromLatin1(image);
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        QString reason;
        pixmap = QPixmap::fromImage(readPictureFile(path, kMostIconPixels, reason));
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

// The part's name, as its file gives it, kept to a line's bound.
QString nodeText(const CRocketPart *part, const QString &text)
{
    const QString name = shownText(text, TextKind::Plain, ShownLength::Line);
    return part && part->removed() ? name + QStringLiteral("(Hidden)") : name;
}

} // namespace

// The base constructor appends the node to parent first, so treeWidget() already answers here. In
// a tree of another class, or under a parent outside any tree, the node is not indexed.
CRocketPartNode::CRocketPartNode(QTreeWidgetItem *parent, CRocketPart *part, const QString &text)
    : QTreeWidgetItem(parent, QStringList{nodeText(part, text)})
    , m_pCRocketPart(part)
{
    updateIcon();
    if (auto *tree = qobject_cast<CRocketPartTree *>(treeWidget()))
        tree->indexNode(this);
}

// Text, icon and index entry are left to setPartText, updateIcon and indexNode once the node is
// placed.
CRocketPartNode::CRocketPartNode(CRocketPart *part)
    : m_pCRocketPart(part)
{
}

CRocketPartNode::CRocketPartNode(QTreeWidget *tree, int stageValue, const QString &text)
    : QTreeWidgetItem(tree, QStringList{text})
    , m_stageValue(stageValue)
{
    updateIcon();
}

CRocketPartNode::~CRocketPartNode()
{
    // m_indexedIn is null for stage nodes and for part nodes that were not filed. Otherwise the
    // tree must still be alive, as forgetNode changes its hash.
    if (m_indexedIn)
        m_indexedIn->forgetNode(this);
}

void CRocketPartNode::clearNode()
{
}

void CRocketPartNode::setPartText(const QString &text)
{
    setText(0, nodeText(m_pCRocketPart, text));
    // m_tipKnown stays set, since just the text changed: showsRowSource now gives false, while
    // showsTipOf can still spare the tip.
    m_rowSourceKnown = false;
}

bool CRocketPartNode::RowSource::operator==(const RowSource &other) const
{
    // Exact comparisons: any change of a number may change its shown digits.
    return name == other.name && hidden == other.hidden && grams == other.grams && knownCG == other.knownCG
           && assembly == other.assembly && assemblyGrams == other.assemblyGrams && massesShown == other.massesShown
           && massUnit == other.massUnit && overrideText == other.overrideText;
}

// Name, hiding, grams, knownCG and massesShown are left out: a change in them alone does not call
// for a new tip.
bool CRocketPartNode::RowSource::sameTip(const RowSource &other) const
{
    return overrideText == other.overrideText && assembly == other.assembly && assemblyGrams == other.assemblyGrams
           && massUnit == other.massUnit;
}

// Call it after setPartText, which clears m_rowSourceKnown again.
void CRocketPartNode::keepRowSource(RowSource source)
{
    m_rowSource = std::move(source);
    m_rowSourceKnown = m_tipKnown = true;
}

void CRocketPartNode::updateIcon()
{
    const char *image = nullptr;
    if (m_stageValue >= 1 && m_stageValue <= 3)
        image = kStageIcons[m_stageValue - 1];
    else if (m_pCRocketPart)
        image = partImage(*m_pCRocketPart);
    // Compares pointers, not names: a different pointer to the same name merely sets the icon
    // again.
    if (image != m_image)
        setIcon(0, image ? treeIcon(image) : QIcon());
    m_image = image;
    // Other hidden kinds show it by their text alone. The invalid QVariant gives back the view's
    // own colour.
    const bool grey =
        m_pCRocketPart && m_pCRocketPart->partType() == PartType::MassObject && m_pCRocketPart->removed();
    if (grey != m_grey)
        setData(0, Qt::ForegroundRole, grey ? QVariant(QBrush(Qt::gray, Qt::SolidPattern)) : QVariant());
    m_grey = grey;
}

CRocketPartNode *CRocketPartNode::stageNode()
{
    QTreeWidgetItem *top = this;
    while (top->parent())
        top = top->parent();
    // The cast needs the top-level item to be a CRocketPartNode.
    return static_cast<CRocketPartNode *>(top);
}
