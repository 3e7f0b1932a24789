#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/mount.h>
#include <unistd.h>

namespace tavlo::test {

// A real file system that is full: a 64 KiB tmpfs mounted on a fresh folder, holding an old file
// (`oldFile()`, 4 KiB) and filled up to 8 KiB. Only root may mount one; `mounted()`
// tells, and a test skips with that reason where it cannot.
class FullDisk {
  public:
    FullDisk() {
        if (!dir_.isValid()) return;
        if (::mount("tavlo-test", qPrintable(dir_.path()), "tmpfs", 0, "size=64k,mode=0777") != 0)
            return;
        mounted_ = true;
        QFile old(oldFile());
        if (old.open(QIODevice::WriteOnly)) old.write(oldBytes());
        old.close();
        // Filled to the last page, then 8 KiB given back: less than a long sign text needs.
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            filler.resize(std::max<qint64>(0, filler.size() - 8192));
        }
    }
    ~FullDisk() {
        if (mounted_) ::umount2(qPrintable(dir_.path()), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    static const char* whyNot() {
        return "only root may mount the small tmpfs that makes a full disk here (the seam test "
               "covers the same path)";
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString oldFile() const { return dir_.filePath(QStringLiteral("old.txt")); }
    static QByteArray oldBytes() { return QByteArray(4096, 'o'); }
    // The folder's names but the filler and the old file: a temporary left behind shows here.
    QStringList strayFiles() const {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        names.removeAll(QStringLiteral("old.txt"));
        return names;
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace tavlo::test
