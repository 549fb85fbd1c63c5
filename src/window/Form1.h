#pragma once
#include "window/Account.h"
#include "window/PageControls.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;

namespace ldg {

class ComboList;
class CurrencyTimer;
class DataGrid;
class DataSource;
class Database;
class MainWindowHost;
class QuitRequestWatch;
class StatusBar;

// The main window. It owns every control of the pages and the three accounts' data
// sources; controls keep their design names as object names and members. The
// constructor runs the load (`Form_Load`), the program's one set-up pass.
// Declared below the pages, so that every page's handlers reach it; it is built,
// wired and loaded on top of them, in app/ (Form1.cpp, FormLoad.cpp).
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Main tab strip pages besides the three accounts'.
    enum MainPage { AdvancedSearchingPage = 3, VisualSettingsPage = 4 };

    QToolBar* Toolbar1 = nullptr;
    // Toolbar1's buttons by their index 1..24; the separators' entries stay null.
    std::array<QAction*, 25> toolbarButtons{};
    QTabWidget* SSTab1 = nullptr;
    QTabWidget *SSTab2 = nullptr, *SSTab3 = nullptr, *SSTab4 = nullptr;
    DataGrid *DataGrid1 = nullptr, *DataGrid2 = nullptr, *DataGrid3 = nullptr, *DataGrid4 = nullptr;
    DataSource *Adodc1 = nullptr, *Adodc2 = nullptr, *Adodc3 = nullptr;
    ComboList *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
    ComboList *p11 = nullptr, *p22 = nullptr, *p33 = nullptr;
    QPushButton *pb1a = nullptr, *pb2a = nullptr, *pb3a = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command9 = nullptr;  // sort "Save Changes"
    ComboList* Combo18 = nullptr;
    StatusBar* sb1 = nullptr;
    QTimer* Timer1 = nullptr;  // status message expiry
    CurrencyTimer* Timer2 = nullptr;  // currency display
    QueryControls queryPage;   // "Advanced Searching"
    // The owner that can unload and reload this window; none for a window built bare.
    MainWindowHost* host = nullptr;
    VisualControls visualPage; // "Visual Settings"

    std::array<Account, 3>& accounts() { return accounts_; }
    Account& account(int number) { return accounts_.at(std::size_t(number - 1)); }
    const Database& database() const { return *database_; }

    // The account's name as its main tab shows it (the tab text is stored with
    // "&" doubled, so that it shows literally).
    QString accountName(const Account& account) const;
    void setAccountName(const Account& account, const QString& name);

    // Writes `text` unchanged into status panel 1 and restarts the 2000 ms count
    // after which the banner comes back.
    void ShowStatusMessage(const QString& text);
    void Timer1_Timer();
    // Lays the window out for its size and writes the resolution panel.
    void Form_Resize();
    // Closes the window without the quit question (an unload by the program).
    void closeByProgram();
    // The window's size in the normal state; maximised is its only other size.
    static QSize designSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QWidget* buildAccountPage(std::size_t index);
    void wireHandlers();
    void keepDesignSize();
    void settleInNormalState();
    QRect designGeometry() const { return {place_, designSize()}; }
    void handBackFullScreen();
    void windowManagerStateChanged();
    void holdDesignSizeForWindowManager();

    // The load, phase by phase (FormLoad.cpp).
    void Form_Load();
    void connectDataSources();
    void showLoadingOf(DataSource* source);
    void loadAccountNames();
    void loadMainTableNames();
    void loadColumns();
    void loadTransparencyLevel();
    void loadSearchAndSettingsLists();
    void loadSortingPages();
    void showStartupStatus();

    std::shared_ptr<Database> database_;
    std::array<Account, 3> accounts_;
    bool closingByProgram_ = false;
    // Left maximised, full screen or a one-axis maximising, and not yet back at the
    // design size in its place.
    bool restoring_ = false;
    // Where the window stands in the normal state: the place it comes back to.
    QPoint place_;
    QuitRequestWatch* quitRequest_ = nullptr;
};

}  // namespace ldg
