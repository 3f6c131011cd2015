#pragma once

#include <QObject>

class PlayerPanel;
class QDialog;
class QWidget;
class Recheck;

// What "Recheck Dance Database" shows while it runs: its progress on the
// player panel ("Updating Database", "Please be patient" on yellow, the
// record being checked, the record count and the bar), and a small modal box
// with "Cancel". The box keeps the main window's commands (play, edits,
// another database) away from the table while the check changes it, without
// stopping the window from painting. It renders the Recheck and forwards
// Cancel; it decides nothing. UI thread only.
class RecheckView final : public QObject {
    Q_OBJECT
public:
    // All three must outlive the view; the box belongs to `window`.
    RecheckView(Recheck& recheck, PlayerPanel& panel, QWidget* window);
    ~RecheckView() override;

    QDialog* box() const { return m_box; }

private:
    void showPanel();
    void showBox(bool running);

    Recheck& m_recheck;
    PlayerPanel& m_panel;
    QDialog* m_box = nullptr;
};
