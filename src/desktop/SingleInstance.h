#pragma once
#include <QString>

#include <memory>

class QLockFile;

namespace ldg {

// The lock that keeps a second copy of Ledgora from running beside the first. A
// lock left behind by a copy that crashed does not block the next start.
class SingleInstance {
public:
    explicit SingleInstance(QString lockPath);
    ~SingleInstance();

    enum class Outcome {
        Acquired,       // this copy now holds the lock
        HeldByAnother,  // another copy runs
        Failed,         // the lock could not be made (see failure())
    };
    Outcome lock();
    // True when this copy now holds the lock; false while another copy runs or
    // the lock could not be made.
    bool acquire() { return lock() == Outcome::Acquired; }

    // The folder the lock lives in.
    QString folder() const;
    // Why the lock could not be made, after a Failed outcome.
    const QString& failure() const { return failure_; }

private:
    QString lockPath_;
    QString failure_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ldg
