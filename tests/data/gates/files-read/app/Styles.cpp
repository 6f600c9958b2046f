// Style sheets that name a picture of a file: each url( of a file must be named; the program's
// resources, a fragment and a call named url pass.
void styles(QWidget *widget, QApplication *application, const QString &file, const QUrl &address)
{
    widget->setStyleSheet("QWidget { background-image: url(" + file + "); }");
    widget->setStyleSheet(QStringLiteral("QLabel { image: url(pictures/logo.png); }"));
    application->setStyleSheet(QStringLiteral("QLabel { border-image: URL(\"/tmp/logo.png\") 0; }"));
    widget->setStyleSheet(QStringLiteral("QLabel { image: url(:/images/logo.png); }"));
    widget->setStyleSheet(QStringLiteral("QLabel { image: url(\":/images/logo.png\"); }"));
    widget->setStyleSheet(QStringLiteral("* { fill: url(#gradient); }"));
    widget->setToolTip(address.url());
}

// A page of a file in a text browser, whose pictures it loads: the page set through the virtual
// setSource must be named.
void page(QTextBrowser *browser, const QString &file)
{
    browser->setSource(QUrl::fromLocalFile(file));
}
