#include "foundation/widgets/FieldNames.h"

#include "foundation/widgets/NumberEntry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>

#include <functional>
#include <iterator>
#include <vector>

namespace {

// An item of a layout: the layout and the item's index.
struct LayoutPlace
{
    QLayout *layout;
    int index;
};

// The places from the outermost layout to the one holding the widget; empty when none holds it.
bool pathTo(QLayout *layout, const QWidget *widget, std::vector<LayoutPlace> &path)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem *item = layout->itemAt(index);
        path.push_back({layout, index});
        if (item->widget() == widget)
            return true;
        if (item->layout() && pathTo(item->layout(), widget, path))
            return true;
        path.pop_back();
    }
    return false;
}

// The text a label or a check or radio button shows, without its mnemonic and closing colon.
QString shownText(const QWidget *widget)
{
    if (qobject_cast<const QLabel *>(widget))
        return fieldName(widget, QString());
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    QString text = button ? button->text() : QString();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The widget that names what lies beside a layout item: a label with text, where buttons name too a
// check or radio button with text (which switches the field beside it), or the one label of a layout
// (a label with a spacer under it); null for anything else.
QWidget *namer(QLayoutItem *item, bool buttonsName = false)
{
    if (!item)
        return nullptr;
    if (QLayout *inner = item->layout()) {
        QWidget *found = nullptr;
        for (int index = 0; index < inner->count(); ++index) {
            QLayoutItem *part = inner->itemAt(index);
            if (!part->widget())
                continue;
            if (found || !qobject_cast<QLabel *>(part->widget()) || !(found = namer(part)))
                return nullptr;
        }
        return found;
    }
    QWidget *widget = item->widget();
    const bool names = qobject_cast<QLabel *>(widget)
                       || (buttonsName && (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)));
    return names && !shownText(widget).isEmpty() ? widget : nullptr;
}

// Whether a search for a field's namer goes on past the item: an empty place, a spacer, another
// field or a button without text (a colour swatch).
bool passesOver(QLayoutItem *item)
{
    if (!item || !item->widget() || isInputField(item->widget()))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(item->widget());
    return button && button->text().isEmpty();
}

// How a field is named: by a label (its buddy, where the label names no field yet), or by a name.
struct Naming
{
    QLabel *label = nullptr;
    QString name;

    bool found() const { return label || !name.isEmpty(); }
};

Naming namedBy(QWidget *namer)
{
    if (!namer)
        return {};
    auto *label = qobject_cast<QLabel *>(namer);
    return {label, label ? QString() : shownText(namer)};
}

// The label over the place in its grid's column, with fields, spacers and swatches between; null
// without one. adjacent tells whether it lies right over the place.
QLabel *labelOver(QGridLayout *grid, int row, int column, bool *adjacent = nullptr)
{
    for (int above = row - 1; above >= 0; --above) {
        QLayoutItem *item = grid->itemAtPosition(above, column);
        int itemRow = 0, itemColumn = 0, rows = 0, columns = 0;
        if (item)
            grid->getItemPosition(grid->indexOf(item), &itemRow, &itemColumn, &rows, &columns);
        if (item && itemColumn == column) {
            if (auto *label = qobject_cast<QLabel *>(namer(item))) {
                if (adjacent)
                    *adjacent = above == row - 1;
                return label;
            }
        }
        if (!passesOver(item))
            break;
    }
    return nullptr;
}

// The naming of a place of a grid: the nearest namer to its left in its row; else, under a row of
// headers, the header over it (with the label that starts its row, in a table of rows).
Naming gridNaming(QGridLayout *grid, int index)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    QLabel *rowLabel = nullptr;
    for (int left = column - 1; left >= 0; --left) {
        QLayoutItem *item = grid->itemAtPosition(row, left);
        if (QWidget *found = namer(item, left == column - 1))
            return namedBy(found);
        if (!passesOver(item)) {
            rowLabel = qobject_cast<QLabel *>(namer(grid->itemAtPosition(row, 0)));
            break;
        }
    }
    bool adjacent = false;
    QLabel *header = labelOver(grid, row, column, &adjacent);
    if (!header)
        return {};
    if (rowLabel)
        return {nullptr, QStringLiteral("%1 %2").arg(shownText(rowLabel), shownText(header))};
    if (adjacent)
        return {header, QString()};
    return {nullptr, shownText(header)};
}

// The naming of the item: in a grid, as gridNaming; its form label; or the nearest label before it in
// its box.
Naming namingBeside(const LayoutPlace &place)
{
    QLayout *layout = place.layout;
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        return gridNaming(grid, place.index);
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(place.index, &row, &role);
        return role == QFormLayout::LabelRole ? Naming{} : namedBy(namer(form->itemAt(row, QFormLayout::LabelRole)));
    }
    if (qobject_cast<QBoxLayout *>(layout)) {
        for (int before = place.index - 1; before >= 0; --before) {
            QLayoutItem *item = layout->itemAt(before);
            if (QWidget *found = namer(item))
                return namedBy(found);
            if (!passesOver(item))
                break;
        }
    }
    return {};
}

// A container whose layout places a field beside its label; not a group, a page or a scrolled area,
// whose own title or frame stands between.
bool isPlainContainer(const QWidget *widget)
{
    const QByteArray kind = widget->metaObject()->className();
    return kind == "QWidget" || kind == "QFrame";
}

// The roles that end the object names of fields (prefix + key + role).
const char *const kFieldRoles[] = {"LineEdit", "Edit", "Units", "Unit", "Slider", "Dial", "ComboBox", "Combo",
                                   "SpinBox"};

// The label named by the programs' rule for the field: the field's name with its role replaced by
// "Label" ("chuteDiaUnits": "chuteDiaLabel", "rocket_name_edit": "rocket_name_label").
QLabel *labelByName(const QWidget *field, const QWidget *window)
{
    const QString name = field->objectName();
    for (const char *role : kFieldRoles) {
        const QString suffix = QLatin1String(role);
        if (!name.endsWith(suffix, Qt::CaseInsensitive) || name.size() == suffix.size())
            continue;
        QString key = name.chopped(suffix.size());
        const bool underscore = key.endsWith(QLatin1Char('_'));
        if (underscore)
            key.chop(1);
        const QString labelName = key + (underscore ? QStringLiteral("_label") : QStringLiteral("Label"));
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->objectName().compare(labelName, Qt::CaseInsensitive) == 0 && !shownText(label).isEmpty())
                return label;
        }
        return nullptr;
    }
    return nullptr;
}

// The naming of the field: the label its name gives, else the naming beside it in the layouts around
// it and around its plain containers.
Naming namingOfField(QWidget *field, const QWidget *window)
{
    if (QLabel *named = labelByName(field, window))
        return {named, QString()};
    for (QWidget *node = field; node && node != window; node = node->parentWidget()) {
        QWidget *parent = node->parentWidget();
        std::vector<LayoutPlace> path;
        if (parent && parent->layout() && pathTo(parent->layout(), node, path)) {
            for (auto place = path.rbegin(); place != path.rend(); ++place) {
                const Naming naming = namingBeside(*place);
                if (naming.found())
                    return naming;
            }
        }
        if (!parent || parent == window || !isPlainContainer(parent))
            break;
    }
    return {};
}

// The name a field takes beside a label that names another field already: the label's name with
// the field's role.
QString roleName(const QWidget *field, const QString &labelName)
{
    const QString object = field->objectName();
    if (qobject_cast<const QComboBox *>(field)
        && (object.endsWith(QLatin1String("Units"), Qt::CaseInsensitive)
            || object.endsWith(QLatin1String("Unit"), Qt::CaseInsensitive)))
        return QCoreApplication::translate("FieldNames", "%1 unit").arg(labelName);
    if (qobject_cast<const QDial *>(field))
        return QCoreApplication::translate("FieldNames", "%1 dial").arg(labelName);
    if (qobject_cast<const QAbstractSlider *>(field))
        return QCoreApplication::translate("FieldNames", "%1 slider").arg(labelName);
    return labelName;
}

// The label over the field in its grid's column, with fields between; null without one.
QWidget *columnHeader(QWidget *field)
{
    QWidget *parent = field->parentWidget();
    std::vector<LayoutPlace> path;
    if (!parent || !parent->layout() || !pathTo(parent->layout(), field, path))
        return nullptr;
    auto *grid = qobject_cast<QGridLayout *>(path.back().layout);
    if (!grid)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(path.back().index, &row, &column, &rows, &columns);
    return labelOver(grid, row, column);
}

// The titles of the titled groups around the field, the nearest first; at most the given count.
QString groupTitles(const QWidget *field, int most)
{
    QStringList titles;
    for (const QWidget *parent = field->parentWidget(); parent && !parent->isWindow() && titles.size() < most;
         parent = parent->parentWidget()) {
        if (const auto *group = qobject_cast<const QGroupBox *>(parent)) {
            QString title = group->title();
            title.remove(QLatin1Char('&'));
            if (!title.trimmed().isEmpty())
                titles.prepend(title.trimmed());
        }
    }
    return titles.join(QStringLiteral(", "));
}

// The name of the nearest named field to the left of the field in its grid row; empty without one.
QString nameOnTheLeft(QWidget *field)
{
    QWidget *parent = field->parentWidget();
    std::vector<LayoutPlace> path;
    if (!parent || !parent->layout() || !pathTo(parent->layout(), field, path))
        return QString();
    auto *grid = qobject_cast<QGridLayout *>(path.back().layout);
    if (!grid)
        return QString();
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(path.back().index, &row, &column, &rows, &columns);
    for (int left = column - 1; left >= 0; --left) {
        QLayoutItem *item = grid->itemAtPosition(row, left);
        if (item && item->widget() && isInputField(item->widget()))
            return nameOfField(item->widget(), nullptr, QString());
    }
    return QString();
}

// The window's fields by their names, only names that more than one field bears.
QHash<QString, QList<QWidget *>> fieldsNamedAlike(QWidget *window)
{
    QHash<QString, QList<QWidget *>> byName;
    for (QWidget *field : window->findChildren<QWidget *>()) {
        const QString name = isInputField(field) ? nameOfField(field, nullptr, QString()) : QString();
        if (!name.isEmpty())
            byName[name].append(field);
    }
    for (auto named = byName.begin(); named != byName.end();)
        named = named.value().size() < 2 ? byName.erase(named) : std::next(named);
    return byName;
}

// Each field of the window named alike to another takes the name the rule gives it, where it gives one.
void renameFieldsNamedAlike(QWidget *window, const std::function<QString(QWidget *, const QString &)> &rule)
{
    const QHash<QString, QList<QWidget *>> alike = fieldsNamedAlike(window);
    for (auto named = alike.cbegin(); named != alike.cend(); ++named) {
        for (QWidget *field : named.value()) {
            const QString name = rule(field, named.key());
            if (!name.isEmpty())
                field->setAccessibleName(name);
        }
    }
}

// Fields of the window named alike (the R, S and T of a row, the same label in several groups) are
// told apart by their column's header, their groups' titles, the field before a slider or unit box,
// or, for an edit beside the choice its label names, as its value.
void tellApartFieldsNamedAlike(QWidget *window)
{
    renameFieldsNamedAlike(window, [](QWidget *field, const QString &name) {
        const QWidget *header = columnHeader(field);
        return header && shownText(header) != name ? QStringLiteral("%1 %2").arg(name, shownText(header)) : QString();
    });
    for (const int groups : {1, 3}) {
        renameFieldsNamedAlike(window, [groups](QWidget *field, const QString &name) {
            const QString titles = groupTitles(field, groups);
            return titles.isEmpty() || name.startsWith(titles) ? QString() : QStringLiteral("%1, %2").arg(titles, name);
        });
    }
    renameFieldsNamedAlike(window, [](QWidget *field, const QString &) {
        const bool follows = qobject_cast<QAbstractSlider *>(field) || qobject_cast<QComboBox *>(field);
        const QString before = follows ? nameOnTheLeft(field) : QString();
        return before.isEmpty() ? QString() : roleName(field, before);
    });
    renameFieldsNamedAlike(window, [](QWidget *field, const QString &name) {
        return qobject_cast<QLineEdit *>(field) && !labelOf(field)
                   ? QCoreApplication::translate("FieldNames", "%1 value").arg(name)
                   : QString();
    });
}

bool isInsideAnotherInput(const QWidget *widget)
{
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent)
            || qobject_cast<const QAbstractItemView *>(parent))
            return true;
        if (parent->isWindow())
            break;
    }
    return false;
}

// Names the fields of a window as it is shown.
class FieldNaming : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                nameFieldsByTheirLabels(widget);
        }
        return false;
    }
};

} // namespace

bool isInputField(const QWidget *widget)
{
    if (!widget || widget->objectName().startsWith(QLatin1String("qt_")) || isInsideAnotherInput(widget))
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    if (qobject_cast<const QAbstractSlider *>(widget))
        return !qobject_cast<const QScrollBar *>(widget);
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

void nameFieldsByTheirLabels(QWidget *window)
{
    if (!window)
        return;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *field : widgets) {
        if (!isInputField(field) || !nameOfField(field, nullptr, QString()).isEmpty())
            continue;
        const Naming naming = namingOfField(field, window);
        if (naming.label && !naming.label->buddy())
            naming.label->setBuddy(field);
        else if (naming.label)
            field->setAccessibleName(roleName(field, shownText(naming.label)));
        else if (naming.found())
            field->setAccessibleName(naming.name);
    }
    tellApartFieldsNamedAlike(window);
}

void nameFieldsOfEveryWindow()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(new FieldNaming(application));
}
