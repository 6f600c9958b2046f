// Numbers a user typed read around parseNumberText: each line of bypasses must be named.
#include <QDoubleValidator>
#include <QLocale>

double bypasses(QWidget *parent, QLineEdit *edit, QInputDialog &dialog, const QString &text)
{
    const auto language = QLocale::system();
    QLocale german(QLocale::German);
    const int pins = std::stoi(text.toStdString());
    const long count = strtol(text.toLatin1().constData(), nullptr, 10);
    auto validator = std::make_unique<QDoubleValidator>(0.0, 10.0, 2);
    edit->setValidator(new QIntValidator(parent));
    double value = parent->locale().toDouble(text);
    sscanf(text.toLatin1().constData(), "%lf", &value);
    std::istringstream typed(text.toStdString());
    dialog.setDoubleValue(2.5);
    return language.toDouble(text) + german.toDouble(text) + pins + count;
}

// A table whose cells are edited in Qt's spin boxes: by a delegate, and by a factory of editors.
QWidget *SpinDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new QDoubleSpinBox(parent);
}
void editInSpinBoxes(QStyledItemDelegate *delegate)
{
    auto *factory = new QItemEditorFactory;
    factory->registerEditor(QVariant::Double, new QStandardItemEditorCreator<NumberSpinBox>());
    delegate->setItemEditorFactory(factory);
}

// The same through the gate, and file text read in C: none is named.
double passes(QWidget *parent, QLineEdit *edit, const QString &text, QValidator *given)
{
    double value = 0;
    parseNumberText(text, value);
    edit->setValidator(new NumberTextValidator(parent));
    if (auto *decimal = qobject_cast<QDoubleValidator *>(given))
        value = decimal->bottom();
    bool ok = false;
    const QString written = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return value + QLocale::c().toDouble(text) + written.toDouble(&ok);
}
QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new NumberSpinBox(parent);
}
