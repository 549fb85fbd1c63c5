#pragma once
#include <QObject>

#include <QLocale>

#include <optional>

class QTimer;

namespace ldg {

class DataSource;

// What the currency display read at its last tick that no control reports.
struct CurrencyReads {
    // The record it last read from the database: read again when the display
    // moves to another one or another program has committed.
    const DataSource* source = nullptr;
    int row = -1;
    std::optional<long long> dataVersion;  // the database's, which another program's commit changes
    QLocale locale;                         // the user's, which numbers are read and shown in
    bool retry = false;                     // a record could not be read
};

// The currency timer Timer2: the switch of the currency display. While it is on it
// ticks within one interval after anything the panels are made from has changed
// (the main window reports its controls' changes through inputChanged), and every
// kPollMs it asks whether what no control reports has changed (`pollDue`): another
// program's commits, the user's locale. An idle display so costs a look at the
// database twice a second instead of a whole tick at every interval.
class CurrencyTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 16;
    static constexpr int kPollMs = 500;

    explicit CurrencyTimer(QObject* parent = nullptr);

    // Switches the display on, with a tick within the interval.
    void start();
    void stop();
    bool isActive() const;
    int interval() const { return kIntervalMs; }

    // Something the panels are made from may have changed: one tick follows within
    // the interval while the timer is on, however many changes come before it.
    void inputChanged();
    // A tick asked for by inputChanged or start that has not run yet.
    bool tickPending() const;

    CurrencyReads reads;

signals:
    void timeout();
    void pollDue();

private:
    QTimer* soon_;
    QTimer* poll_;
};

}  // namespace ldg
