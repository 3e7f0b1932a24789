#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavlo::test {

// Writes the bytes as the whole file; a failure fails the test that called it.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Words shops put on signs whose GBK bytes are valid UTF-8 as well: what a reader that tries
// UTF-8 first turns into garbage.
inline const QStringList kSignWordsValidAsUtf8 = {
    QStringLiteral("营业"), QStringLiteral("谢谢"), QStringLiteral("十一"), QStringLiteral("同学"),
    QStringLiteral("通知"), QStringLiteral("医院"), QStringLiteral("元"),   QStringLiteral("楼")};

}  // namespace tavlo::test
