#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace drovan::ui::test {

// A file's bytes, or a marker no test expects when it cannot be read.
inline QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes a fixture file whole; a failure fails the calling test.
inline void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace drovan::ui::test
