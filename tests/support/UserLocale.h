#pragma once
#include <QLocale>

namespace ldg::test {

// The user's locale for as long as it lives.
class UserLocale {
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    explicit UserLocale(const QString& name) : UserLocale(QLocale(name)) {}
    explicit UserLocale(QLocale::Language language) : UserLocale(QLocale(language)) {}
    ~UserLocale() { QLocale::setDefault(old_); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    QLocale old_;
};

}  // namespace ldg::test
