/*
 * Joins two picture combos to the rocket's view type and stage count, and runs the distance
 * measuring display. Static tables tie each value to its picture, description and signal;
 * setupCombos stores the value as item data, and the change slots look it up again to emit the
 * signal and swap the picture. refreshState goes the other way, from rocket to combos, and finds
 * no items until setupCombos has run. Whether a distance is being measured is kept in
 * theOrvexGlobal, shared with the rest of the program, so viewAs_Changed reads it afresh on each
 * call.
 */
#include "appwidgets/ViewControlButtonBar.h"

#include "appstate/COrvexGlobal.h"
#include "appwidgets/OrvexImages.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"

#include <QEvent>
#include <QLocale>

#include <iterator>

namespace {

using BarSignal = void (ViewControlButtonBar::*)();

// One choice of a picture combo: the value it stands for (the rocket's ViewType, 0 side, 1 base,
// 2 3-D, 3 top, or its ViewStageCount), its picture, its tool tip line and the signal it emits.
struct Choice
{
    int value;
    const char *picture;
    const char *description;
    BarSignal signal;
};

// Searched by value, so the order of the rows is free; the order on screen comes from
// kViewItemTypes.
const Choice kViewKinds[] = {
    {0, "camera_2d.png", QT_TRANSLATE_NOOP("ViewControlButtonBar", "The current view is: 2D Side"),
     &ViewControlButtonBar::viewAs_2Dplan},
    {1, "camera_2d_base.png", QT_TRANSLATE_NOOP("ViewControlButtonBar", "The current view is: 2D Base"),
     &ViewControlButtonBar::viewAs_2Dbase},
    {2, "camera_3d.png", QT_TRANSLATE_NOOP("ViewControlButtonBar", "The current view is: 3D"),
     &ViewControlButtonBar::viewAs_3D},
    {3, "camera_2d_top.png", QT_TRANSLATE_NOOP("ViewControlButtonBar", "The current view is: 2D Top"),
     &ViewControlButtonBar::viewAs_2Dtop},
};

// The view combo's items in order, by view type; the last is the 3-D item.
const int kViewItemTypes[] = {0, 3, 1, 2};
// An item index, not a view type: item 3 carries type 2 (3-D), while type 3 (top) sits at item 1.
// It must follow any reordering of kViewItemTypes, since the button visibility is decided by
// index.
constexpr int k3DItemIndex = 3;

const Choice kStageKinds[] = {
    {1, "camera_stages_1.png", QT_TRANSLATE_NOOP("ViewControlButtonBar", "Currently showing: Sustainer"),
     &ViewControlButtonBar::viewStages1},
    {2, "camera_stages_2.png",
     QT_TRANSLATE_NOOP("ViewControlButtonBar", "Currently showing: Sustainer and one booster"),
     &ViewControlButtonBar::viewStages2},
    {3, "camera_stages_3.png",
     QT_TRANSLATE_NOOP("ViewControlButtonBar", "Currently showing: Sustainer and two boosters"),
     &ViewControlButtonBar::viewStages3},
};

// Length unit of each item of the measuring unit list.
const int kMeasureUnits[] = {LengthUnit::Inch, LengthUnit::Millimeter, LengthUnit::Foot, LengthUnit::Centimeter};

const QString kMeasuredPrefix = QStringLiteral("Measured Distance: ");

// The array size is deduced from the argument, so only a real array can be passed. The pointer
// returned points into that array, and null means that no row has the value.
template <size_t N> const Choice *findChoice(const Choice (&choices)[N], int value)
{
    for (const Choice &choice : choices) {
        if (choice.value == value)
            return &choice;
    }
    return nullptr;
}

// The choice behind a combo item's user data, or null.
template <size_t N> const Choice *choiceOfItem(const Choice (&choices)[N], const QComboBox *combo, int index)
{
    // The flag is needed because 0 is a real value, the side view: an item without data would also
    // convert to 0 and pass for it.
    bool isNumber = false;
    const int value = combo->itemData(index).toInt(&isNumber);
    return isNumber ? findChoice(choices, value) : nullptr;
}

QIcon imagesIcon(const char *picture)
{
    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData stays valid throughout the call.
    return QIcon(resourcePixmap(QByteArray(":/images/").append(picture).constData()));
}

// Shows the picture as the combo's face; a style sheet set again, though the same, repolishes the combo.
void showPicture(QComboBox *combo, const char *picture)
{
    const QString style = ViewControlButtonBar::pictureStyle(QLatin1String(picture));
    if (combo->styleSheet() != style)
        combo->setStyleSheet(style);
}

} // namespace

ViewControlButtonBar::ViewControlButtonBar(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    // The choices of the bar have no label beside them.
    viewComboBox->setAccessibleName(tr("View"));
    stageViewSelectionCombo->setAccessibleName(tr("Stages shown"));
    measureUnitComboBox->setAccessibleName(tr("Measuring unit"));
    // The measuring unit and help show only while a distance is measured. The help takes the room
    // the bar has left, cut short with "..." on a narrow window, and is whole in its tool tip.
    measureUnitComboBox->setVisible(false);
    measureHelplabel->setVisible(false);
    // The whole text is kept before the first resize can replace the label's text with a shortened
    // one.
    m_measureHelp = measureHelplabel->text();
    measureHelplabel->setToolTip(shownText(m_measureHelp, TextKind::Written, ShownLength::Message));
    // Its text's width is no claim on the bar's room; the room left over is its.
    const auto leftOverRoom = QSizePolicy::Policy(QSizePolicy::Ignored | QSizePolicy::ExpandFlag);
    QSizePolicy helpPolicy(leftOverRoom, QSizePolicy::Preferred);
    helpPolicy.setHorizontalStretch(1);
    measureHelplabel->setSizePolicy(helpPolicy);
    // Resizes of the label reach eventFilter from here on.
    measureHelplabel->installEventFilter(this);
    // Without the global settings both toggles keep the state the form gave them.
    if (theOrvexGlobal) {
        viewOpacityToggle->setChecked(theOrvexGlobal->isOpaque);
        cameraTrackballToggle->setChecked(theOrvexGlobal->cameraTrackBall);
    }
}

bool ViewControlButtonBar::eventFilter(QObject *watched, QEvent *event)
{
    // The text is cut from m_measureHelp, not from what the label shows now, so widening the
    // window brings the lost words back. The event is passed on afterwards, and the label still
    // handles its own resize.
    if (watched == measureHelplabel && event->type() == QEvent::Resize)
        measureHelplabel->setText(shownText(
            measureHelplabel->fontMetrics().elidedText(m_measureHelp, Qt::ElideRight, measureHelplabel->width()),
            TextKind::Written, ShownLength::Line));
    return QWidget::eventFilter(watched, event);
}

QString ViewControlButtonBar::pictureStyle(const QString &imageFile)
{
    return QStringLiteral(
               "QComboBox { background: transparent; background-image: url(:/images/%1); "
               "background-repeat: no-repeat; background-position: center; "
               "border: 1px solid rgb(186, 186, 186); }\n"
               "QComboBox::down-arrow, QComboBox::down-arrow:on { image: none; border: 0px; width: 0px; "
               "background: transparent; }\n"
               "QComboBox::drop-down { background-color: transparent; border: 0px; width: 200px; "
               "height: 400px; }")
        .arg(imageFile);
}

// A second call would append the items again and connect each slot twice, so one change of the
// user would emit its signal twice.
void ViewControlButtonBar::setupCombos()
{
    viewComboBox->setFixedSize(35, 35);
    viewComboBox->setStyleSheet(pictureStyle(QStringLiteral("camera_2d.png")));
    // The lookup is used without a null test, so each type in kViewItemTypes needs a row in
    // kViewKinds. The type goes in as the item's user data, which choiceOfItem and findData read
    // later.
    for (int type : kViewItemTypes)
        viewComboBox->addItem(imagesIcon(findChoice(kViewKinds, type)->picture), tr(""), type);
    viewComboBox->setIconSize(QSize(0, 0));

    stageViewSelectionCombo->setStyleSheet(pictureStyle(QStringLiteral("camera_stages_1.png")));
    stageViewSelectionCombo->setFixedSize(35, 35);
    stageViewSelectionCombo->setStyleSheet(QStringLiteral("QListView::item {height:30px;}"));
    for (const Choice &kind : kStageKinds)
        stageViewSelectionCombo->addItem(imagesIcon(kind.picture), tr(""), kind.value);
    stageViewSelectionCombo->setIconSize(QSize(0, 0));

    // Adding the first item to an empty combo makes it current, so the bar starts with the 2-D
    // buttons.
    const bool is3D = viewComboBox->currentIndex() == k3DItemIndex;
    show3DButtons(is3D);
    showZoomButtons(!is3D);
    measureButton->setVisible(!is3D);
    if (!is3D)
        measureButton->setChecked(false);

    // Connected only after filling, because the first addItem changes the current index and would
    // otherwise run the slots and emit a view signal during setup.
    connect(viewComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ViewControlButtonBar::viewAs_Changed);
    connect(stageViewSelectionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ViewControlButtonBar::viewStage_Changed);
    connect(measureUnitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ViewControlButtonBar::measureUnitChanged);
}

void ViewControlButtonBar::show3DButtons(bool visible)
{
    // The casts give the braced list a single element type, which the loop needs when the buttons
    // are of different classes.
    for (QWidget *button : {static_cast<QWidget *>(cameraController), static_cast<QWidget *>(editLighting),
                            static_cast<QWidget *>(viewOpacityToggle), static_cast<QWidget *>(cameraTrackballToggle)})
        button->setVisible(visible);
}

void ViewControlButtonBar::showZoomButtons(bool visible)
{
    zoomIn2D->setVisible(visible);
    zoomOut2D->setVisible(visible);
}

// Runs on a change of the combo, but is also called directly by refreshState and
// measureUnitChanged. It emits the view's signal each time, even when the view is the same as
// before.
void ViewControlButtonBar::viewAs_Changed(int index)
{
    // A combo without a current item reports -1.
    if (index < 0)
        return;
    const bool is3D = index == k3DItemIndex;
    show3DButtons(is3D);
    showZoomButtons(!is3D);
    // Choosing 3-D ends measuring. The flag is cleared before it is tested below, so that test
    // hides the measuring controls.
    if (is3D && theOrvexGlobal)
        theOrvexGlobal->measureMode = false;
    measureButton->setVisible(!is3D);
    measureLabel->setVisible(!is3D);
    measureHelplabel->setVisible(!is3D);

    if (const Choice *kind = choiceOfItem(kViewKinds, viewComboBox, index)) {
        // The parentheses are required: a call binds tighter than ->*, while kind->signal is
        // resolved first.
        emit(this->*kind->signal)();
        showPicture(viewComboBox, kind->picture);
    }

    // This has the last word on the unit list, help and measure button, overriding the visibility
    // set above. The flag is read after the signal, so a directly connected slot that changes it
    // is taken into account.
    if (theOrvexGlobal && theOrvexGlobal->measureMode) {
        show3DButtons(false);
        showZoomButtons(true);
        measureUnitComboBox->setVisible(true);
        showMeasuredDistance();
        measureHelplabel->setVisible(true);
        measureButton->setChecked(true);
    } else {
        measureLabel->clear();
        measureUnitComboBox->setVisible(false);
        measureHelplabel->setVisible(false);
        measureButton->setChecked(false);
    }
}

// The caller must have checked theOrvexGlobal. The stored text is in millimeters with a decimal
// point whatever the user's locale; text that is no number gives 0. For example, "25.4" with the
// inch item selected shows 1.
void ViewControlButtonBar::showMeasuredDistance()
{
    const double millimeters = QLocale::c().toDouble(theOrvexGlobal->measureText);
    const int item = measureUnitComboBox->currentIndex();
    // No selection, or an index past the table, falls back to millimeters.
    const int unit = item >= 0 && item < int(std::size(kMeasureUnits)) ? kMeasureUnits[item] : LengthUnit::Millimeter;
    const double distance = convertLength(millimeters, LengthUnit::Millimeter, unit, 3);
    // Six significant digits are shown: 1234.567 reads 1234.57, and a million or more switches to
    // exponent form.
    measureLabel->setText(shownText(kMeasuredPrefix + QString::number(distance, 'g', 6),
                                    TextKind::Written, ShownLength::Line));
}

void ViewControlButtonBar::viewStage_Changed(int index)
{
    if (index < 0)
        return;
    if (const Choice *kind = choiceOfItem(kStageKinds, stageViewSelectionCombo, index)) {
        emit(this->*kind->signal)();
        showPicture(stageViewSelectionCombo, kind->picture);
    }
}

// From the combo's own signal the index is already current, so setting it again emits nothing and
// there is no recursion. Going through viewAs_Changed rewrites the distance in the new unit, and
// emits the view's signal once more.
void ViewControlButtonBar::measureUnitChanged(int index)
{
    measureUnitComboBox->setCurrentIndex(index);
    viewAs_Changed(viewComboBox->currentIndex());
}

// Without a rocket the bar stays as it is.
void ViewControlButtonBar::refreshState(const CRocket *rocket, bool editor)
{
    if (!rocket)
        return;
    const int type = editor ? rocket->viewTypeEdit() : rocket->viewType();
    const int count = editor ? rocket->viewStageCountEdit() : rocket->viewStageCount();

    const int viewIndex = viewComboBox->findData(type);
    if (const Choice *kind = viewIndex >= 0 ? findChoice(kViewKinds, type) : nullptr) {
        // Called directly because setCurrentIndex emits nothing when the index is already current.
        // When the index does change, the connected slot runs as well, and the view's signal goes
        // out a second time.
        viewAs_Changed(viewIndex);
        viewComboBox->setCurrentIndex(viewIndex);
        // The descriptions were marked for translation under this class's context, the one tr
        // searches, so they are translated here at run time.
        viewComboBox->setToolTip(shownText(tr("Change the rocket design display type.\n") + tr(kind->description),
                                           TextKind::Written, ShownLength::Line));
        showPicture(viewComboBox, kind->picture);
    }

    const int stageIndex = stageViewSelectionCombo->findData(count);
    if (const Choice *kind = stageIndex >= 0 ? findChoice(kStageKinds, count) : nullptr) {
        // Unlike the view, an unchanged stage count emits no signal.
        stageViewSelectionCombo->setCurrentIndex(stageIndex);
        stageViewSelectionCombo->setToolTip(shownText(
            tr("Change the visible stage selection.\n") + tr(kind->description), TextKind::Written, ShownLength::Line));
        // The slot does not run for an unchanged index, so the picture is set here too.
        showPicture(stageViewSelectionCombo, kind->picture);
    }
}
