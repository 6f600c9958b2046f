/*
 * Runs command-line programs for tests and turns their output or files into values a test can
 * check. A test gets a program's path from requireTool and hands it to the functions that need
 * one; these go through runTool, which blocks until the program ends. The overlap check and the
 * screenshots start no program.
 */
#include "OutsideTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <QStandardPaths>
#include <QTest>

namespace orvextest {

QString requireTool(const char *name, const char *file, int line)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty())
        return path;
    const QByteArray message = QByteArray(name) + " is not installed";
    // qFail and qSkip record the outcome at the caller's file and line but do not end the test
    // function; the empty path returned below tells it to leave.
    if (qEnvironmentVariableIsSet("CI"))
        QTest::qFail(message.constData(), file, line);
    else
        QTest::qSkip(message.constData(), file, line);
    return QString();
}

bool runTool(const QString &path, const QStringList &arguments, QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    // False when the program could not start or still runs after 60 seconds; in the latter case
    // the QProcess destructor kills it.
    const bool finished = process.waitForFinished(60000);
    // Filled before the verdict, so a caller can show what a failing program wrote.
    output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool pdfWords(const QString &pdftotext, const QString &file, QList<PdfWord> &words, QList<QSizeF> *pageSizes)
{
    words.clear();
    QString output;
    if (!runTool(pdftotext, {QStringLiteral("-bbox"), file, QStringLiteral("-")}, output))
        return false;
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    // Goes up at each page line, so the first page is 0; still -1 at the end means the output held
    // no page, which counts as failure.
    int pageIndex = -1;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = page.match(line); match.hasMatch()) {
            ++pageIndex;
            if (pageSizes)
                pageSizes->append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
        } else if (const QRegularExpressionMatch match = word.match(line); match.hasMatch()) {
            const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
            const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
            QString text = match.captured(5);
            text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"));
            text.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
            // Ligatures ("ﬁ", "ﬀ") as their letters.
            words.append({std::max(0, pageIndex), QRectF(topLeft, bottomRight), text.normalized(QString::NormalizationForm_KC)});
        }
    }
    return pageIndex >= 0;
}

QStringList overlappingWords(const QList<PdfWord> &words)
{
    // Boxes that only touch, or overlap by a fraction of a point as neighbouring lines do, are apart.
    constexpr double kHair = 0.5;
    QStringList pairs;
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const PdfWord &a = words.at(i);
            const PdfWord &b = words.at(j);
            const QRectF common = a.box.intersected(b.box);
            // Both sides of the common box must exceed kHair: boxes spanning x 10 to 20 and 19.7
            // to 30 share a width of 0.3 and stay apart, while 19 to 30 shares 1 and is reported
            // if the heights overlap enough too.
            if (a.page == b.page && common.width() > kHair && common.height() > kHair)
                pairs.append(a.text + QLatin1Char('/') + b.text);
        }
    return pairs;
}

QImage pdfPageImage(const QString &pdftoppm, const QString &file, int dotsPerInch)
{
    const QString prefix = file + QStringLiteral(".page");
    QString output;
    if (!runTool(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch),
                            QStringLiteral("-singlefile"), file, prefix},
                 output))
        return QImage();
    // With -singlefile pdftoppm adds only the suffix to the prefix, no page number: a.pdf gives
    // a.pdf.page.png beside it.
    return QImage(prefix + QStringLiteral(".png"));
}

bool saveScreenshot(const QImage &image, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return image.save(folder + QLatin1Char('/') + name);
}

QString xmllintComplaint(const QString &xmllint, const QString &file)
{
    QString output;
    if (runTool(xmllint, {QStringLiteral("--noout"), file}, output))
        return QString();
    return QStringLiteral("xmllint: ") + output;
}

} // namespace orvextest
