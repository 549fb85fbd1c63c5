#include "window/MainWindowHost.h"

#include "window/Form1.h"

#include <QApplication>

namespace ldg {

MainWindowHost::MainWindowHost()
{
    load();
}

MainWindowHost::~MainWindowHost() = default;

void MainWindowHost::load()
{
    form_ = std::make_unique<Form1>();
    form_->host = this;
    form_->show();
}

QString MainWindowHost::restartAround(const std::function<QString()>& work)
{
    // While no window exists the program must not end for want of one.
    const bool quitOnLastClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    form_->closeByProgram();
    form_.reset();
    const QString result = work();
    load();
    QApplication::setQuitOnLastWindowClosed(quitOnLastClosed);
    return result;
}

}  // namespace ldg
