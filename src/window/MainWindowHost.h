#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ldg {

class Form1;

// Owns the main window for as long as the program runs, so the window can be
// unloaded and loaded anew (the compaction's restart) while the program, and its
// single-copy lock, go on.
class MainWindowHost : public QObject {
    Q_OBJECT
public:
    // Loads and shows the main window, modeless.
    MainWindowHost();
    ~MainWindowHost() override;

    Form1* form() const { return form_.get(); }

    // Unloads the main window (no quit question; its data sources close the
    // database), runs `work` while no window exists, then loads and shows a new
    // main window. Returns what `work` returned.
    QString restartAround(const std::function<QString()>& work);

private:
    void load();

    std::unique_ptr<Form1> form_;
};

}  // namespace ldg
