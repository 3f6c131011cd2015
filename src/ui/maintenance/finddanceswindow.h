#pragma once

#include "maintenance/lostmusicsearch.h"

#include <QDialog>

class DriveFolderChooser;
class QLabel;
class QProgressBar;
class QPushButton;

// The "Find Dances" window of "Search for Lost Music": "Drive:" and
// "Starting directory:", the explanation, "&Do it" and "Cancel" (which reads
// "Finish" once a search has ended), the status line and the progress bar.
// A view of LostMusicSearch, which it owns: "&Do it" starts the search,
// "Cancel" (or closing the window) stops a running one. Not modal; the
// services must outlive it.
class FindDancesWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* ExplanationText =
        "This tool willl examine your dance database file.  If dances are not where the database file believes they "
        "are, a search (starting at the level specified at the left) will begin.   If the dance is found, the "
        "database file will be updated.";

    FindDancesWindow(LostMusicSearch::Services services, const QString& startingDir, QWidget* parent = nullptr);

    // The menu command: shows the window; one that is not searching starts
    // afresh ("Cancel", an empty status line).
    void showFresh();

    LostMusicSearch& search() { return *m_search; }
    DriveFolderChooser* chooser() const { return m_chooser; }
    QPushButton* doItButton() const { return m_doIt; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* statusLine() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void doIt();
    void cancelOrFinish();
    void showState();

    LostMusicSearch* m_search = nullptr;
    DriveFolderChooser* m_chooser = nullptr;
    QPushButton* m_doIt = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};
