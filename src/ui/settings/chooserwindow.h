#pragma once

#include <QDialog>

#include <array>

class Chooser;
class QLabel;
class QPushButton;

// The start-up chooser: today's programmer on sixteen buttons, then the
// database on two large buttons. It renders the Chooser's state and passes
// the presses (and the close box) back to it.
class ChooserWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChooserWindow(Chooser& chooser, QWidget* parent = nullptr);

    QPushButton* programmerButton(int slot) const { return m_programmers[static_cast<std::size_t>(slot)]; }
    QPushButton* databaseButton(int index) const { return m_databases[static_cast<std::size_t>(index)]; }
    QLabel* heading() const { return m_heading; }

    // Follows the chooser: captions, which buttons show, the window itself.
    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    Chooser& m_chooser;
    QLabel* m_heading = nullptr;
    std::array<QPushButton*, 16> m_programmers{};
    std::array<QPushButton*, 2> m_databases{};
    bool m_refreshing = false;
};
