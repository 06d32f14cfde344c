#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace drovan::ui::test {

// The text of a PDF file as Debian's pdftotext (poppler-utils) reads it, laid out as on the page;
// pages are separated by form feeds. Empty when the file cannot be read.
inline QString pdfText(const QString &path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                   QStringLiteral("-")});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of that text, without the empty rest after the last form feed.
inline QStringList pdfPages(const QString &text) {
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace drovan::ui::test
