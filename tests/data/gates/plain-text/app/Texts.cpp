// Texts of a server shown around the plain-text gate: each line of bypasses must be named.
void bypasses(const QString &reply, QTextEdit *changes, QwtPlot *plot)
{
    QMessageBox box(QMessageBox::Warning, tr("Orvex"), reply, QMessageBox::Ok);
    QMessageBox::critical(nullptr, tr("Orvex"), reply);
    box.setText(reply);
    changes->setHtml(reply);
    changes->setPlainText(reply);
    plot->axisWidget(QwtPlot::yLeft)->setTitle(reply);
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
}
