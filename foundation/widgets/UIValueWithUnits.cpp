/*
 * Keeps a number in its stored unit and shows it converted in a line edit, a units box and a
 * slider or dial. Binding picks the kind's functions, converts the range, fills the box and shows
 * the value, so setWidgets has to come first. User input returns through editLostFocus,
 * sliderChanged and unitsComboBoxChanged, which emit valueChanged after writing the variable, or
 * through GUI_to_Value, which writes without emitting it here. These paths share m_syncedText:
 * while the edit's text equals it, the edit holds nothing new to take.
 */
#include "foundation/widgets/UIValueWithUnits.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

// Within this the number left in the edit is the value already shown.
constexpr double kSameValueTolerance = 1e-6;
// A number past an end by this share of the range's larger end is still inside (a conversion's last bit).
constexpr double kRangeSlack = 1e-9;
// Upper end of every slider range of kinds without a display record.
constexpr int kPlainSliderPositions = 1000;
// Slider positions of a display record without a slider step.
constexpr double kUnscaledSliderPositions = 100;
// Range of a coordinate shown as an SVG length.
constexpr double kSvgLengthMaximum = 1000000;

// Rounds half up to a slider position, kept inside int.
int toPosition(double x)
{
    return boundedInt(x + 0.5);
}

} // namespace

UIValueWithUnits::UIValueWithUnits(QWidget *parent, const QString &name)
    : UIDataMapBase(parent, name)
    , m_name(name)
{
}

bool UIValueWithUnits::setWidgets(QWidget *label, QLineEdit *edit, QComboBox *unitsBox, QWidget *sliderOrDial)
{
    m_label = label;
    m_edit = edit;
    m_unitsBox = unitsBox;
    if (auto *control = qobject_cast<QAbstractSlider *>(sliderOrDial)) {
        const QString name = control->objectName();
        // "slider" is tested first, so a name holding both words gives a slider; a control with
        // neither word is not attached.
        if (name.contains(QLatin1String("slider"), Qt::CaseInsensitive)) {
            m_slider = control;
            control->setFocusPolicy(Qt::StrongFocus);
        } else if (name.contains(QLatin1String("dial"), Qt::CaseInsensitive)) {
            m_dial = control;
        }
    }
    if (edit) {
        connect(edit, &QLineEdit::textChanged, this, &UIValueWithUnits::editValueChanged);
        connect(edit, &QLineEdit::editingFinished, this, &UIValueWithUnits::editLostFocus);
    }
    watchLeaving(edit);
    // Qt sends activated for a choice by the user, so filling the box or selecting an entry in
    // code does not come back as a change of unit.
    if (unitsBox)
        connect(unitsBox, QOverload<int>::of(&QComboBox::activated), this, &UIValueWithUnits::unitsComboBoxChanged);
    if (QAbstractSlider *control = positionControl())
        connect(control, &QAbstractSlider::valueChanged, this, &UIValueWithUnits::sliderChanged);
    // With tracking off, valueChanged waits for the release, while sliderMoved reports the drag.
    // With tracking on, both bring the same position and sliderChanged drops the second.
    if (m_slider)
        connect(m_slider, &QAbstractSlider::sliderMoved, this, &UIValueWithUnits::sliderMoved);
    return true;
}

bool UIValueWithUnits::setUnitKind(int kind)
{
    m_kind = kind;
    m_offeredUnits.clear();
    const UnitKindInfo *info = unitKindInfo(kind);
    if (!info)
        return false;
    m_conversion = info->convert;
    m_unitName = info->unitName;
    m_displayTable = info->display;
    m_offeredUnits.assign(info->offeredUnits, info->offeredUnits + info->offeredCount);
    return true;
}

bool UIValueWithUnits::bindDoubleRange(int kind, double *value, int storedUnit, double minimum, double maximum,
                                       int *displayUnit)
{
    // The range is in the stored unit and has to be set first, because bindDouble converts it for
    // display.
    setStatedRange(minimum, maximum);
    return bindDouble(kind, value, storedUnit, displayUnit);
}

void UIValueWithUnits::setStatedRange(double minimum, double maximum)
{
    // The ends may come in either order: 10 and 2 give the range 2 to 10. Equal ends, such as the
    // 0 and 0 of bindPlainValue, state no range, so no entry is refused for lying outside.
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    // Kept apart from m_minimum and m_maximum, which setSliderPosition may widen to fit a value.
    m_statedMinimum = m_minimum;
    m_statedMaximum = m_maximum;
    m_hasStatedRange = m_minimum < m_maximum;
}

bool UIValueWithUnits::bindDouble(int kind, double *value, int storedUnit, int *displayUnit)
{
    if (!setUnitKind(kind))
        return false;
    bindValue(TypeDouble, value ? value : &m_ownValue);
    m_storedUnit = storedUnit;
    m_displayUnit = displayUnit ? displayUnit : &m_ownDisplayUnit;
    // The order matters from here: the conversion reads the display unit set just above, the
    // slider range needs the converted ends, and Value_to_GUI places the slider inside that range.
    convertRangeToDisplay();
    fillUnitsBox();
    setSliderRange();
    Value_to_GUI();
    if (m_edit)
        m_edit->setValidator(createValidator());
    return true;
}

bool UIValueWithUnits::bindCoordinateRange(int kind, QzanCoordinate *value, int storedUnit, double minimum,
                                           double maximum, int *displayUnit)
{
    setStatedRange(minimum, maximum);
    return bindCoordinate(kind, value, storedUnit, displayUnit);
}

bool UIValueWithUnits::bindCoordinate(int kind, QzanCoordinate *value, int storedUnit, int *displayUnit)
{
    if (!setUnitKind(kind))
        return false;
    bindValue(TypeCoordinate, value);
    m_storedUnit = storedUnit;
    // Without a display-unit variable a coordinate starts out shown in its stored unit, whereas
    // bindDouble keeps the unit given to setDisplayUnits.
    if (!displayUnit)
        m_ownDisplayUnit = storedUnit;
    m_displayUnit = displayUnit ? displayUnit : &m_ownDisplayUnit;
    convertRangeToDisplay();
    fillUnitsBox();
    setSliderRange();
    Value_to_GUI();
    return true;
}

bool UIValueWithUnits::bindLength(double *mm, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Length, mm, LengthUnit::Millimeter, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindFineLength(double *mm, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::FineLength, mm, LengthUnit::Millimeter, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindMass(double *g, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Mass, g, MassUnit::Gram, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindForce(double *newtons, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Force, newtons, ForceUnit::Newton, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindVelocity(double *metresPerSecond, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Velocity, metresPerSecond, VelocityUnit::MeterPerSecond, minimum, maximum,
                           displayUnit);
}

bool UIValueWithUnits::bindAcceleration(double *metresPerSecond2, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Acceleration, metresPerSecond2, LengthUnit::Meter, minimum, maximum,
                           displayUnit);
}

bool UIValueWithUnits::bindPressure(double *mmHg, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Pressure, mmHg, PressureUnit::MillimeterHg, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindTemperature(double *celsius, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Temperature, celsius, TemperatureUnit::Celsius, minimum, maximum,
                           displayUnit);
}

bool UIValueWithUnits::bindSvgLength(QzanCoordinate *value)
{
    // The coordinate's own unit variable serves as the display unit, so a choice in the units box
    // is written straight into the coordinate.
    return bindCoordinateRange(UnitKind::SvgLength, value, QzanCoordinate::UnitNumber, 0, kSvgLengthMaximum,
                               value ? value->unitVariable() : nullptr);
}

bool UIValueWithUnits::bindShapeParameter(double *value, int *shape)
{
    // The shape takes the place of the display unit: it selects the display record and is handed
    // to the conversion, and the units-box code stores the chosen shape without a special case.
    return bindDoubleRange(UnitKind::NoseShapeParameter, value, 0, 0, 0, shape);
}

bool UIValueWithUnits::bindAngle(double *radians, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Angle, radians, AngleUnit::Radian, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindDistance(double *metres, double minimum, double maximum, int *displayUnit)
{
    return bindDoubleRange(UnitKind::Distance, metres, LengthUnit::Meter, minimum, maximum, displayUnit);
}

bool UIValueWithUnits::bindPlainValue(double *value)
{
    return bindDoubleRange(UnitKind::PlainNumber, value, 0, 0, 0, nullptr);
}

int UIValueWithUnits::displayUnit() const
{
    return m_displayUnit ? *m_displayUnit : m_ownDisplayUnit;
}

void UIValueWithUnits::setDisplayUnit(int unit)
{
    // Writes through to the shared variable. Other binders of it are not told here; they notice at
    // their next Value_to_GUI.
    if (m_displayUnit)
        *m_displayUnit = unit;
    else
        m_ownDisplayUnit = unit;
}

const UnitDisplaySpec *UIValueWithUnits::displayRow() const
{
    return m_displayTable ? m_displayTable->row(displayUnit()) : nullptr;
}

int UIValueWithUnits::displayDecimals() const
{
    if (isFixedDecimals())
        return decimals();
    const UnitDisplaySpec *row = displayRow();
    return row ? row->decimals : 4;
}

double UIValueWithUnits::convert(double value, int from, int to) const
{
    return m_conversion ? m_conversion(value, from, to, -1) : value;
}

double UIValueWithUnits::toStored(double shown) const
{
    return convert(shown, displayUnit(), m_storedUnit);
}

void UIValueWithUnits::convertRangeToDisplay()
{
    // Remembers which unit the converted ends are in, so that Value_to_GUI can tell when they are
    // out of date.
    m_rangeUnit = displayUnit();
    m_displayMinimum = convert(m_minimum, m_storedUnit, m_rangeUnit);
    m_displayMaximum = convert(m_maximum, m_storedUnit, m_rangeUnit);
}

void UIValueWithUnits::fillUnitsBox()
{
    if (!m_unitsBox)
        return;
    // Entry i stands for offered unit i, also when the binder is bound again.
    m_unitsBox->clear();
    if (!m_unitName)
        return;
    for (int unit : m_offeredUnits) {
        QString name;
        m_unitsBox->addItem(m_unitName(name, unit, false) + m_unitSuffix);
    }
    selectDisplayUnitEntry();
}

void UIValueWithUnits::setUnitSuffix(const QString &text)
{
    m_unitSuffix = text;
    fillUnitsBox();
}

void UIValueWithUnits::selectDisplayUnitEntry()
{
    const auto found = std::find(m_offeredUnits.begin(), m_offeredUnits.end(), displayUnit());
    // A display unit that is not offered gives -1, which leaves the box without a selection.
    const int entry = found == m_offeredUnits.end() ? -1 : static_cast<int>(found - m_offeredUnits.begin());
    if (m_unitsBox->currentIndex() != entry)
        m_unitsBox->setCurrentIndex(entry);
}

double UIValueWithUnits::sliderStep() const
{
    // Without a display record one position is one unit.
    const UnitDisplaySpec *row = displayRow();
    return row ? row->sliderStep : 1;
}

double UIValueWithUnits::sliderOrigin() const
{
    // A fixed slider range starts at its own minimum.
    const UnitDisplaySpec *row = displayRow();
    // A sliderRangeMax of 0 means that the record fixes no slider range; position 0 then stands
    // for the display minimum.
    return row && row->sliderRangeMax != 0 ? row->sliderRangeMin : m_displayMinimum;
}

void UIValueWithUnits::setSliderRange()
{
    QAbstractSlider *control = positionControl();
    if (!control)
        return;
    // The position is set right after; a position clamped by the new range is no user change.
    const QSignalBlocker blocker(control);
    const UnitDisplaySpec *row = displayRow();
    if (!row) {
        control->setRange(0, kPlainSliderPositions);
        return;
    }
    // A span of 0 to 50 with a slider step of 0.5 gives positions 0 to 100, and the value 12.5
    // then sits at position 25.
    const double span = row->sliderRangeMax != 0 ? row->sliderRangeMax - row->sliderRangeMin
                                                 : m_displayMaximum - m_displayMinimum;
    const double positions = row->sliderStep != 0 ? span / row->sliderStep : kUnscaledSliderPositions;
    control->setRange(0, toPosition(positions));
    control->setPageStep(row->pageStep);
}

bool UIValueWithUnits::wrapsAngle() const
{
    // An angle with a slider is clamped like other quantities; the wrapping applies to a dial.
    return m_kind == UnitKind::Angle && m_dial;
}

double UIValueWithUnits::keptInRange(double shown) const
{
    if (wrapsAngle()) {
        // Takes twice the display maximum as a full turn, which fits a range symmetric about zero.
        // With -180 to 180, 190 becomes -170 and -190 becomes 170. A single turn is applied, so
        // 600 becomes 240 and is still outside.
        if (shown > m_displayMaximum)
            return shown - 2 * m_displayMaximum;
        if (shown < m_displayMinimum)
            return shown + 2 * m_displayMaximum;
        return shown;
    }
    // std::clamp requires its upper bound not to be below the lower one. Should the converted ends
    // be reversed, the minimum serves as both.
    return std::clamp(shown, m_displayMinimum, std::max(m_displayMinimum, m_displayMaximum));
}

void UIValueWithUnits::setSliderPosition()
{
    QAbstractSlider *control = positionControl();
    if (!control)
        return;
    // Widens the range to reach the value: with 0 to 100 shown, a value of 130 moves the maximum
    // to 130. The stored end moves too, so the wider range survives a later change of unit, while
    // the stated range stays as it was.
    if (!m_keepInRange) {
        if (m_displayValue < m_displayMinimum) {
            m_displayMinimum = m_displayValue;
            m_minimum = toStored(m_displayValue);
            setSliderRange();
        } else if (m_displayValue > m_displayMaximum) {
            m_displayMaximum = m_displayValue;
            m_maximum = toStored(m_displayValue);
            setSliderRange();
        }
    }
    // The dial shows an angle typed beyond a turn at its wrapped place; the value stays as typed.
    const double shown = wrapsAngle() ? keptInRange(m_displayValue) : m_displayValue;
    const double step = sliderStep();
    // A step of 0 has no scale to divide by, so the control rests at position 0 before clamping.
    const int position = step != 0 ? toPosition((shown - sliderOrigin()) / step) : 0;
    // Set inside the range, so that the echo of valueChanged is recognised as the binder's own.
    m_lastSliderPosition = std::clamp(position, control->minimum(), control->maximum());
    control->setValue(m_lastSliderPosition);
}

void UIValueWithUnits::showInEdit(double shown)
{
    const QString text = QString::number(shown, 'f', displayDecimals());
    // The text is remembered because rounding loses digits: 1.23456 shown with two decimals reads
    // back as 1.23, which would look like a new number if values were compared.
    m_syncedText = text;
    // The new text replaces one that may have been refused, so its mark goes as well.
    setRefusedText(m_edit, QString(), std::nullopt);
    if (m_edit)
        m_edit->setText(text);
}

bool UIValueWithUnits::Value_to_GUI()
{
    // Another binder sharing the display-unit variable may have changed the unit.
    if (displayUnit() != m_rangeUnit) {
        convertRangeToDisplay();
        setSliderRange();
    }
    m_displayValue = convert(doubleValue(), m_storedUnit, displayUnit());
    // Limits the number shown; the variable itself is not written here.
    if (m_keepInRange)
        m_displayValue = keptInRange(m_displayValue);
    showInEdit(m_displayValue);
    setSliderPosition();
    if (m_unitsBox)
        selectDisplayUnitEntry();
    return true;
}

bool UIValueWithUnits::checkText()
{
    const QString text = m_edit ? m_edit->text() : QString();
    double shown = 0;
    // A text the binder wrote itself passes without being parsed. Before the first value is shown
    // m_syncedText is empty and equals no text, so the edit must then hold a number. The range
    // plays no part in this check.
    const bool taken = !m_edit || m_syncedText == text || parseNumberText(text, shown);
    setRefusedText(m_edit, taken ? QString() : nameOfField(m_edit, m_label, m_name), taken ? std::nullopt : std::optional<QString>(text));
    return taken;
}

void UIValueWithUnits::fieldLeft()
{
    // Updates the mark without taking the number; that is left to editLostFocus.
    checkText();
}

bool UIValueWithUnits::holdsUntakenText() const
{
    if (!m_edit || m_syncedText == m_edit->text())
        return false;
    // The number shown, written another way (by another binder of the same field): nothing to take.
    double shown = 0;
    // A text that is not a number counts as untaken too. With 1.5 shown as 1.50, an edit reading
    // 1.5 holds nothing new.
    return !parseNumberText(m_edit->text(), shown) || !nearlyEqual(shown, m_displayValue, kSameValueTolerance);
}

void UIValueWithUnits::takeUntakenText()
{
    // Goes the way of leaving the field, with its range handling and valueChanged, rather than the
    // plain write of GUI_to_Value.
    editLostFocus();
}

bool UIValueWithUnits::GUI_to_Value()
{
    if (!m_edit)
        return true;
    const QString text = m_edit->text();
    if (!checkText())
        return false;
    double shown = 0;
    if (m_syncedText == text || !parseNumberText(text, shown))
        return true;
    // The number is written as typed, without keptInRange, and the slider is not moved. A number
    // outside the stated range is left for enteredOutsideRange to report.
    m_displayValue = shown;
    setDouble(toStored(shown));
    noteEntered();
    m_syncedText = text;
    return true;
}

// Does nothing while the user types, so a half-typed number never reaches the variable;
// editLostFocus or GUI_to_Value takes the finished text.
void UIValueWithUnits::editValueChanged(const QString &) {}

void UIValueWithUnits::editLostFocus()
{
    // Return and the loss of focus can both end one edit. The second call finds the text already
    // synced and stops here, so valueChanged is not emitted twice.
    if (!m_edit || !checkText() || m_syncedText == m_edit->text())
        return;
    double shown = 0;
    // The result needs no test: a text that passed checkText without being the synced one has been
    // parsed there.
    parseNumberText(m_edit->text(), shown);
    if (m_keepInRange) {
        const double kept = keptInRange(shown);
        // An angle that one turn of the dial does not bring into its range stays as typed, for OK
        // to refuse.
        const bool beyondATurn = wrapsAngle() && (kept < m_displayMinimum || kept > m_displayMaximum);
        // With a dial from -180 to 180, 190 is rewritten as -170, but 600 wraps to 240, still
        // outside, and so remains 600 in the edit.
        if (kept != shown && !beyondATurn) {
            shown = kept;
            m_edit->setText(QString::number(shown, 'f', displayDecimals()));
        }
    }
    // m_displayValue is not rounded to the decimals shown. If 1.23456 is shown as 1.23, typing
    // 1.230 differs by 0.00456 and is taken as a new number.
    if (nearlyEqual(shown, m_displayValue, kSameValueTolerance)) {
        // The value shown, written another way: nothing to take.
        m_syncedText = m_edit->text();
        return;
    }
    m_displayValue = shown;
    setDouble(toStored(shown));
    noteEntered();
    // Synced before the signal, so that a slot calling GUI_to_Value or holdsUntakenText finds the
    // number already taken.
    m_syncedText = m_edit->text();
    emit valueChanged();
    setSliderPosition();
}

void UIValueWithUnits::editReturnPressed()
{
    editLostFocus();
}

void UIValueWithUnits::sliderChanged(int position)
{
    // Stops the echo of the setValue in setSliderPosition, which would otherwise replace an exact
    // value by the nearest slider position.
    if (position == m_lastSliderPosition)
        return;
    m_lastSliderPosition = position;
    const double step = sliderStep();
    // A display record without a slider step has no slider scale.
    if (m_changingUnits || step == 0)
        return;
    // The reverse of setSliderPosition: position 25 with a step of 0.5 and an origin of 10 gives
    // 22.5.
    m_displayValue = position * step + sliderOrigin();
    showInEdit(m_displayValue);
    setDouble(toStored(m_displayValue));
    noteEntered();
    emit valueChanged();
}

void UIValueWithUnits::sliderMoved(int position)
{
    sliderChanged(position);
}

void UIValueWithUnits::unitsComboBoxChanged(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(m_offeredUnits.size()))
        return;
    // Keeps sliderChanged from writing the variable if the slider moves while unit, range and
    // position are being brought into line.
    m_changingUnits = true;
    const int oldUnit = displayUnit();
    const int newUnit = m_offeredUnits[entry];
    setDisplayUnit(newUnit);
    double typed = 0;
    if (m_edit && newUnit != oldUnit && parseNumberText(m_edit->text(), typed)) {
        // The stored value when the edit still shows it, else the number typed: a shown number
        // converted again at every choice would drift.
        const bool typedByUser = m_syncedText != m_edit->text();
        convertRangeToDisplay();
        if (typedByUser) {
            m_displayValue = convert(typed, oldUnit, newUnit);
        } else {
            m_displayValue = convert(doubleValue(), m_storedUnit, newUnit);
            if (m_keepInRange)
                m_displayValue = keptInRange(m_displayValue);
        }
        showInEdit(m_displayValue);
        // A number typed is taken as leaving the field would take it, so the part follows it.
        if (typedByUser) {
            // Converted straight from the unit it was typed in, so the new display unit adds no
            // rounding of its own.
            setDouble(convert(typed, oldUnit, m_storedUnit));
            noteEntered();
        }
        setSliderRange();
        setSliderPosition();
        emit unitsChanged();
        // Cleared before valueChanged, unlike for unitsChanged, so that a slider movement caused
        // by a slot of valueChanged is taken.
        m_changingUnits = false;
        if (typedByUser)
            emit valueChanged();
    }
    m_changingUnits = false;
}

void UIValueWithUnits::selectUnits(int unit)
{
    for (int entry = 0; entry < static_cast<int>(m_offeredUnits.size()); ++entry) {
        if (m_offeredUnits[entry] != unit)
            continue;
        if (m_unitsBox)
            m_unitsBox->setCurrentIndex(entry);
        // Called directly because setCurrentIndex does not send activated. If the unit is offered
        // twice, the second call finds it already current and converts nothing.
        unitsComboBoxChanged(entry);
    }
}

void UIValueWithUnits::updateDisplay()
{
    Value_to_GUI();
}

void UIValueWithUnits::saveOriginalValue()
{
    UIDataMapBase::saveOriginalValue();
    // The unit lives outside the bound value, so it is saved separately for restoreOriginalValue.
    m_savedDisplayUnit = displayUnit();
}

void UIValueWithUnits::noteEntered()
{
    // Reads the variable back, so it has to follow setDouble. enteredOutsideRange later compares
    // against this to tell the user's number from one written by the program.
    m_entered = doubleValue();
}

bool UIValueWithUnits::enteredOutsideRange() const
{
    if (!m_refusesOutsideRange || !m_hasStatedRange || !m_entered)
        return false;
    const double value = doubleValue();
    // The number the user gave, unless the program has since written another.
    if (!nearlyEqual(value, *m_entered, kSameValueTolerance))
        return false;
    // For a range of 0 to 1000 the slack is 0.000001: 1000.0000005 is still inside and 1000.00001
    // is not. The 1.0 keeps some slack for ranges close to zero.
    const double slack = kRangeSlack * std::max({std::abs(m_statedMinimum), std::abs(m_statedMaximum), 1.0});
    return value < m_statedMinimum - slack || value > m_statedMaximum + slack;
}

QString UIValueWithUnits::shownWithUnit(double stored) const
{
    QString text = QString::number(convert(stored, m_storedUnit, displayUnit()), 'f', displayDecimals());
    QString unit;
    if (m_unitName)
        m_unitName(unit, displayUnit(), false);
    // A kind without unit names gives the bare number, and the suffix is left out with the name.
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit + m_unitSuffix;
    return text;
}

QString UIValueWithUnits::rangeRefusal() const
{
    const QString field = fieldName(m_label, m_name);
    // The lower end goes without a unit, which follows the upper end. Both come from the stated
    // range, not from the one the slider may have widened.
    const QString lowest = QString::number(convert(m_statedMinimum, m_storedUnit, displayUnit()), 'f', displayDecimals());
    return outsideRangeRefusal(field, shownWithUnit(doubleValue()), lowest, shownWithUnit(m_statedMaximum));
}

void UIValueWithUnits::restoreOriginalValue()
{
    UIDataMapBase::restoreOriginalValue();
    // The number put back is no longer an entry by the user, so it is not refused even if it lies
    // outside the range.
    m_entered.reset();
    // Only a saved unit is put back: the display-unit variable is often an application-wide preference.
    if (hasOriginalValue())
        setDisplayUnit(m_savedDisplayUnit);
}

QStringList rangeRefusals(const UIDataMapList &binders)
{
    QStringList refusals;
    for (const UIDataMapBase *binder : binders) {
        // Binders of other types, and null entries, cast to null and are skipped.
        const auto *value = qobject_cast<const UIValueWithUnits *>(binder);
        if (value && value->enteredOutsideRange())
            refusals.append(value->rangeRefusal());
    }
    return refusals;
}
