/*
 * Drives a search from a small dialog and mirrors its state in a status line, a progress bar and
 * two buttons. doIt() starts the search at the chosen folder; from then on the search's signals
 * update the widgets, and showState() adjusts the buttons at the start and the finish. Every way
 * of dismissing the window cancels the search first.
 */
#include "ui/maintenance/finddanceswindow.h"

#include "ui/accessiblename.h"
#include "ui/maintenance/drivefolderchooser.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bar counts whole steps while the search reports a fraction: a progress of 0.2567 gives
// 256.7, which the cast cuts to 256.
constexpr int ProgressSteps = 1000;

} // namespace

FindDancesWindow::FindDancesWindow(LostMusicSearch::Services services, const QString& startingDir, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find Dances"));
    setObjectName(QStringLiteral("findDances"));
    // Passed on without a move, because services.paths is read again for the chooser below.
    m_search = new LostMusicSearch(services, this);

    m_chooser =
        new DriveFolderChooser(services.paths, QStringLiteral("Drive:"), QStringLiteral("Starting directory:"), this);
    m_chooser->setFolder(startingDir);
    m_chooser->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    m_chooser->setMinimumHeight(fontMetrics().height() * 16);

    auto* explanation = new QLabel(QString::fromLatin1(ExplanationText), this);
    explanation->setWordWrap(true);
    explanation->setMinimumWidth(fontMetrics().averageCharWidth() * 34);

    m_doIt = new QPushButton(QStringLiteral("&Do it"), this);
    Accessible::name(m_doIt, m_doIt->text());
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Accessible::name(m_cancel, m_cancel->text());

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, ProgressSteps);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Search progress"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_doIt);
    buttons->addWidget(m_cancel);
    auto* right = new QVBoxLayout;
    right->addWidget(explanation);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addWidget(m_chooser, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);

    connect(m_doIt, &QPushButton::clicked, this, &FindDancesWindow::doIt);
    connect(m_cancel, &QPushButton::clicked, this, &FindDancesWindow::cancelOrFinish);
    connect(m_search, &LostMusicSearch::statusChanged, this, [this] { m_status->setText(m_search->status()); });
    connect(m_search, &LostMusicSearch::progressChanged, this,
            [this] { m_progress->setValue(static_cast<int>(m_search->progress() * ProgressSteps)); });
    connect(m_search, &LostMusicSearch::finished, this, &FindDancesWindow::showState);
}

void FindDancesWindow::showFresh()
{
    // A running search keeps its status, progress and button texts, so calling the menu command
    // again only raises the window.
    if (!m_search->running()) {
        m_status->clear();
        m_progress->setValue(0);
        m_cancel->setText(QStringLiteral("Cancel"));
        Accessible::name(m_cancel, m_cancel->text());
        m_doIt->setEnabled(true);
    }
    show();
    raise();
    activateWindow();
}

void FindDancesWindow::doIt()
{
    // If the search does not start, the buttons stay as they are.
    if (m_search->start(m_chooser->folder()))
        showState();
}

void FindDancesWindow::showState()
{
    m_doIt->setEnabled(!m_search->running());
    // Only the change to "Finish" is made here; showFresh() puts "Cancel" back. The accessible
    // name has to follow the text each time.
    if (m_search->ended()) {
        m_cancel->setText(QStringLiteral("Finish"));
        Accessible::name(m_cancel, m_cancel->text());
    }
}

void FindDancesWindow::cancelOrFinish()
{
    // The button does the same under both captions, so cancel() is also called when no search is
    // running and must accept that. The window is hidden, not destroyed, and showFresh() can bring
    // it back.
    m_search->cancel();
    hide();
}

void FindDancesWindow::reject()
{
    // Escape ends up here without a close event, so the search has to be cancelled here as well.
    m_search->cancel();
    QDialog::reject();
}

void FindDancesWindow::closeEvent(QCloseEvent* event)
{
    // For a visible dialog QDialog::closeEvent() calls reject() in turn, so one close can cancel
    // twice.
    m_search->cancel();
    QDialog::closeEvent(event);
}
