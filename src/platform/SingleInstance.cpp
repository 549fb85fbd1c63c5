#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace ldg {

SingleInstance::SingleInstance(QString lockPath) : lockPath_(std::move(lockPath)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    QDir().mkpath(QFileInfo(lockPath_).absolutePath());
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Age never makes a lock stale; a lock whose process is gone is (QLockFile
    // checks the process id it holds).
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

}  // namespace ldg
