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

    // True when this copy now holds the lock; false while another copy runs.
    bool acquire();

private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ldg
