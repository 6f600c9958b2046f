#include "foundation/widgets/UIDataMapBase.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>
#include <type_traits>

namespace {

// Tolerance of isModified for doubles.
constexpr double kModifiedTolerance = 1e-6;

double doubleOfText(const QString &text)
{
    double value = 0;
    return parseNumberText(text, value) ? value : 0;
}

int intOfText(const QString &text)
{
    return text.trimmed().toInt(nullptr, 10);
}

} // namespace

UIDataMapBase::UIDataMapBase(QWidget *parent, const QString &)
    : QWidget(parent)
{
    setVisible(false);
}

UIDataMapBase::UIDataMapBase(QWidget *parent, const QString &name, QString *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeString, value);
}

UIDataMapBase::~UIDataMapBase() = default;

void UIDataMapBase::bindValue(int type, void *value)
{
    m_type = type;
    m_value = value;
}

void UIDataMapBase::bindDouble(double *value)
{
    bindValue(TypeDouble, value);
}

void UIDataMapBase::setDecimals(int decimals)
{
    m_decimals = decimals;
    setFixedDecimals(true);
}

bool UIDataMapBase::Value_to_GUI()
{
    return false;
}

bool UIDataMapBase::GUI_to_Value()
{
    return false;
}

QWidget *UIDataMapBase::widget() const
{
    return nullptr;
}

UIDataMapBase::SavedCopy UIDataMapBase::copyOfValue() const
{
    if (!m_value)
        return std::monostate();
    switch (m_type) {
    case TypeString:
        return bound<QString>();
    case TypeDouble:
        return bound<double>();
    case TypeInt:
        return bound<int>();
    case TypeLong:
        return static_cast<int>(bound<qint32>());
    case TypeBool:
        return bound<bool>();
    case TypeQColor:
        return bound<QColor>();
    case TypeQFont:
        return bound<QFont>();
    case TypeQzanColor:
        return bound<QzanColor>();
    case TypeFontSpec:
        return bound<QzanFontSpec>();
    case TypeCoordinate:
        return bound<QzanCoordinate>();
    default:
        return std::monostate();
    }
}

void UIDataMapBase::saveOriginalValue()
{
    if (hasOriginalValue())
        return;
    addFlags(HasOriginalValue);
    m_savedCopy = copyOfValue();
    m_savedType = m_type;
}

bool UIDataMapBase::hasCopyOfBoundValue() const
{
    return hasOriginalValue() && m_value && m_savedType == m_type
           && !std::holds_alternative<std::monostate>(m_savedCopy);
}

void UIDataMapBase::restoreOriginalValue()
{
    if (!hasCopyOfBoundValue())
        return;
    std::visit(
        [this](const auto &saved) {
            using T = std::decay_t<decltype(saved)>;
            if constexpr (std::is_same_v<T, int>) {
                if (m_type == TypeLong)
                    bound<qint32>() = saved;
                else
                    bound<int>() = saved;
            } else if constexpr (!std::is_same_v<T, std::monostate>) {
                bound<T>() = saved;
            }
        },
        m_savedCopy);
}

bool UIDataMapBase::isModified() const
{
    if (!hasCopyOfBoundValue())
        return false;
    const SavedCopy &saved = m_savedCopy;
    switch (m_type) {
    case TypeString:
        return bound<QString>() != std::get<QString>(saved);
    case TypeDouble:
        return !nearlyEqual(bound<double>(), std::get<double>(saved), kModifiedTolerance);
    case TypeInt:
        return bound<int>() != std::get<int>(saved);
    case TypeLong:
        return bound<qint32>() != std::get<int>(saved);
    case TypeBool:
        return bound<bool>() != std::get<bool>(saved);
    case TypeQColor:
        return bound<QColor>() != std::get<QColor>(saved);
    case TypeQFont:
        return bound<QFont>() != std::get<QFont>(saved);
    case TypeQzanColor:
        return !bound<QzanColor>().equalsColor(std::get<QzanColor>(saved));
    case TypeFontSpec:
        return bound<QzanFontSpec>() != std::get<QzanFontSpec>(saved);
    case TypeCoordinate:
        return !bound<QzanCoordinate>().equalsCoordinate(std::get<QzanCoordinate>(saved));
    default:
        return false;
    }
}

void UIDataMapBase::setValueFromText(const QString &text)
{
    switch (m_type) {
    case TypeString:
        if (m_value)
            bound<QString>() = text;
        break;
    case TypeDouble:
        setDouble(doubleOfText(text));
        break;
    case TypeInt:
        setInt(intOfText(text));
        break;
    case TypeLong:
        setLong(intOfText(text));
        break;
    case TypeBool:
        setBool(intOfText(text) != 0);
        break;
    default:
        break;
    }
}

void UIDataMapBase::setDouble(double value)
{
    if (isBound(TypeDouble))
        bound<double>() = value;
    else if (isBound(TypeCoordinate))
        bound<QzanCoordinate>().setValueKeepingUnit(value);
}

void UIDataMapBase::setInt(int value)
{
    if (isBound(TypeInt))
        bound<int>() = value;
}

void UIDataMapBase::setLong(qint32 value)
{
    if (isBound(TypeLong))
        bound<qint32>() = value;
}

void UIDataMapBase::setBool(bool value)
{
    if (isBound(TypeBool))
        bound<bool>() = value;
}

void UIDataMapBase::setFont(const QFont &value)
{
    if (isBound(TypeQFont))
        bound<QFont>() = value;
}

void UIDataMapBase::setColor(const QColor &value)
{
    if (isBound(TypeQColor))
        bound<QColor>() = value;
}

void UIDataMapBase::setQzanColor(const QzanColor &value)
{
    if (isBound(TypeQzanColor))
        bound<QzanColor>() = value;
}

void UIDataMapBase::setFontSpec(const QzanFontSpec &value)
{
    if (isBound(TypeFontSpec))
        bound<QzanFontSpec>() = value;
}

void UIDataMapBase::setCoordinate(const QzanCoordinate &value)
{
    if (isBound(TypeCoordinate))
        bound<QzanCoordinate>() = value;
}

double UIDataMapBase::doubleValue() const
{
    if (isBound(TypeDouble))
        return bound<double>();
    if (isBound(TypeCoordinate))
        return bound<QzanCoordinate>().doubleValue();
    return 0;
}

int UIDataMapBase::intValue() const
{
    return isBound(TypeInt) ? bound<int>() : 0;
}

QFont UIDataMapBase::fontValue() const
{
    return isBound(TypeQFont) ? bound<QFont>() : QFont();
}

QzanColor UIDataMapBase::qzanColorValue() const
{
    return isBound(TypeQzanColor) ? bound<QzanColor>() : QzanColor();
}

QzanFontSpec UIDataMapBase::fontSpecValue() const
{
    return isBound(TypeFontSpec) ? bound<QzanFontSpec>() : QzanFontSpec();
}

QString UIDataMapBase::valueText() const
{
    if (!m_value)
        return QString();
    switch (m_type) {
    case TypeString:
        return bound<QString>();
    case TypeDouble:
        return QString::number(bound<double>(), 'f', m_decimals);
    case TypeInt:
        return QString::number(bound<int>());
    case TypeLong:
        return QString::number(bound<qint32>());
    case TypeBool:
        return bound<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

QValidator *UIDataMapBase::createValidator()
{
    m_validator.reset();
    if (m_type == TypeDouble)
        m_validator = std::make_unique<NumberTextValidator>();
    else if (m_type == TypeInt || m_type == TypeLong)
        m_validator = std::make_unique<WholeNumberTextValidator>();
    return m_validator.get();
}

void UIDataMapBase::setRefusedText(QWidget *field, const QString &name, const std::optional<QString> &text)
{
    m_refusedText = text;
    m_refusedFieldName = name;
    m_refusedField = field;
    markRefusedField(field, textRefusal());
}

void UIDataMapBase::watchLeaving(QWidget *field)
{
    if (m_watchedField)
        m_watchedField->removeEventFilter(this);
    m_watchedField = field;
    if (field)
        field->installEventFilter(this);
}

bool UIDataMapBase::eventFilter(QObject *watched, QEvent *event)
{
    // A popup of the field (its context menu) does not leave it; nor does the field's destruction, in
    // which it is no longer a line edit.
    if (event->type() == QEvent::FocusOut && watched == m_watchedField && qobject_cast<QLineEdit *>(watched)
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        fieldLeft();
    return QWidget::eventFilter(watched, event);
}

QString UIDataMapBase::textRefusal() const
{
    return m_refusedText ? refusalOf(m_refusedFieldName, *m_refusedText) : QString();
}

QString UIDataMapBase::refusalOf(const QString &field, const QString &text) const
{
    return notANumberRefusal(field, text);
}

bool guiToValueAll(const UIDataMapList &binders)
{
    const UIDataMapList copy = binders;
    for (UIDataMapBase *binder : copy)
        binder->GUI_to_Value();
    return true;
}

bool valueToGuiAll(const UIDataMapList &binders)
{
    const UIDataMapList copy = binders;
    for (UIDataMapBase *binder : copy)
        binder->Value_to_GUI();
    return true;
}

bool saveOriginalValuesAll(const UIDataMapList &binders)
{
    const UIDataMapList copy = binders;
    for (UIDataMapBase *binder : copy)
        binder->saveOriginalValue();
    return true;
}

bool restoreOriginalValuesAll(const UIDataMapList &binders)
{
    const UIDataMapList copy = binders;
    for (UIDataMapBase *binder : copy)
        binder->restoreOriginalValue();
    return true;
}

bool anyValueModified(const UIDataMapList &binders)
{
    const UIDataMapList copy = binders;
    for (UIDataMapBase *binder : copy) {
        if (binder->isModified())
            return true;
    }
    return false;
}

QStringList textRefusals(const UIDataMapList &binders)
{
    QStringList refusals;
    for (const UIDataMapBase *binder : binders) {
        if (binder->holdsRefusedText())
            refusals.append(binder->textRefusal());
    }
    return refusals;
}

QWidget *firstRefusedField(const UIDataMapList &binders)
{
    for (const UIDataMapBase *binder : binders) {
        if (binder->refusedField())
            return binder->refusedField();
    }
    return nullptr;
}

void takeUntakenTexts(const UIDataMapList &binders)
{
    // Taking a text may show other values again; each binder is asked when its turn comes.
    const QList<QPointer<UIDataMapBase>> copy(binders.cbegin(), binders.cend());
    for (const QPointer<UIDataMapBase> &binder : copy) {
        if (binder && binder->holdsUntakenText())
            binder->takeUntakenText();
    }
}

bool anyUntakenText(const UIDataMapList &binders)
{
    return std::any_of(binders.cbegin(), binders.cend(),
                       [](const UIDataMapBase *binder) { return binder->holdsUntakenText(); });
}

bool refusesTypedTexts(QWidget *dialog, const QString &title, const UIDataMapList &binders)
{
    return refuseEntries(dialog, title, textRefusals(binders), firstRefusedField(binders));
}

void acceptOnlyNumbers(QDialog *dialog, const QString &title, const UIDataMapList &binders)
{
    if (!dialog)
        return;
    const auto accept = [dialog, title, binders] {
        guiToValueAll(binders);
        if (!refusesTypedTexts(dialog, title, binders))
            dialog->accept();
    };
    // The forms connect their OK by name, the controllers by function; each way is undone on its own.
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
        const bool byName = QObject::disconnect(box, SIGNAL(accepted()), dialog, SLOT(accept()));
        const bool byFunction = QObject::disconnect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        if (byName || byFunction)
            QObject::connect(box, &QDialogButtonBox::accepted, dialog, accept);
    }
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        const bool byName = QObject::disconnect(button, SIGNAL(clicked()), dialog, SLOT(accept()));
        const bool byFunction = QObject::disconnect(button, &QAbstractButton::clicked, dialog, &QDialog::accept);
        if (byName || byFunction)
            QObject::connect(button, &QAbstractButton::clicked, dialog, accept);
    }
}
