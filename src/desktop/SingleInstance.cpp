#include "desktop/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace ldg {

SingleInstance::SingleInstance(QString lockPath) : lockPath_(std::move(lockPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::folder() const
{
    return QFileInfo(lockPath_).absolutePath();
}

SingleInstance::Outcome SingleInstance::lock()
{
    QDir().mkpath(folder());
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Age never makes a lock stale; a lock whose process is gone is (QLockFile
    // checks the process id it holds).
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Outcome::Acquired;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        return Outcome::HeldByAnother;
    case QLockFile::PermissionError:
        failure_ = QStringLiteral("the folder cannot be written");
        break;
    default:
        failure_ = QStringLiteral("the lock file cannot be made");
        break;
    }
    return Outcome::Failed;
}

}  // namespace ldg
