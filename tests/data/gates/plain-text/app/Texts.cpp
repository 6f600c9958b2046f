// Texts of a server shown around the plain-text gate: each line of bypasses must be named.
void bypasses(const QString &reply, QTextEdit *changes, QwtPlot *plot)
{
    QMessageBox box(QMessageBox::Warning, tr("Orvex"), reply, QMessageBox::Ok);
    QMessageBox::critical(nullptr, tr("Orvex"), reply);
    box.setText(reply);
    changes->setHtml(reply);
    changes->setPlainText(reply);
    plot->axisWidget(QwtPlot::yLeft)->setTitle(reply);
    QMessageBox::information(nullptr, tr("Orvex"), reply);
    QMessageBox::information(qobject_cast<QWidget *>(parent()), tr("Orvex"), reply);
    auto warning = std::make_unique<QMessageBox>(QMessageBox::Warning, tr("Orvex"), reply);
    box.setDetailedText(reply);
    auto *view = new QTextEdit(reply, this);
    changesEdit->append(reply);
    QwtScaleWidget *axis = plot->axisWidget(QwtPlot::yLeft);
    axis->setTitle(reply);
}

// The same through the gate, or with the program's own fixed texts: none is named.
void passes(const QString &reply, QTextEdit *changes, QwtPlot *plot)
{
    QMessageBox box(QMessageBox::Warning, tr("Orvex"),
                    shownText(reply, TextKind::Plain, ShownLength::Message), QMessageBox::Ok);
    QMessageBox::critical(nullptr, tr("Orvex"), tr("The file cannot be read."));
    box.setText(shownText(reply, TextKind::Plain, ShownLength::Message));
    changes->setHtml(shownText(reply, TextKind::Document, ShownLength::Document));
    changes->setPlainText(QString());
    plot->axisWidget(QwtPlot::yLeft)->setTitle(QwtText(shownText(reply, TextKind::Written, ShownLength::Line)));
    QMessageBox::information(qobject_cast<QWidget *>(parent()), tr("Orvex"),
                             shownText(reply, TextKind::Plain, ShownLength::Message));
    auto warning = std::make_unique<QMessageBox>(QMessageBox::Warning, tr("Orvex"), tr("The file cannot be read."));
    auto *view = new QTextEdit(this);
    changesEdit->append(shownText(reply, TextKind::Plain, ShownLength::Line));
    QwtScaleWidget *axis = plot->axisWidget(QwtPlot::yLeft);
    axis->setTitle(QwtText(shownText(reply, TextKind::Written, ShownLength::Line)));
    names.append(reply);
}
