/*
 * Turns two signals of a running check into widgets: panelChanged redraws or clears the progress
 * on the player panel, and runningChanged opens or hides the modal box. Control goes the other way
 * on one path, where the box's rejected signal calls cancel on the check. The view keeps no
 * progress of its own and reads the panel state afresh at each signal.
 */
#include "ui/maintenance/recheckview.h"

#include "maintenance/recheck.h"
#include "ui/accessiblename.h"
#include "ui/playback/playerpanel.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RecheckView::RecheckView(Recheck& recheck, PlayerPanel& panel, QWidget* window)
    : QObject(window)
    , m_recheck(recheck)
    , m_panel(panel)
{
    m_box = new QDialog(window);
    m_box->setObjectName(QStringLiteral("recheckBox"));
    m_box->setWindowTitle(QStringLiteral("Recheck Dance Database"));
    m_box->setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(QStringLiteral("Checking the music files of the dance database"), m_box);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_box);
    Accessible::name(cancel, cancel->text());
    auto* layout = new QVBoxLayout(m_box);
    layout->addWidget(label);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Fixed only once both widgets are in the layout, because the size hint is computed from them.
    m_box->setFixedSize(m_box->sizeHint());
    // Cancel, Esc and the close box all end the check after its current record.
    connect(cancel, &QPushButton::clicked, m_box, &QDialog::reject);
    // Rejecting hides the box at once, while the plain hide() in showBox emits no rejected and so
    // does not reach this call.
    connect(m_box, &QDialog::rejected, this, [this] { m_recheck.cancel(); });

    connect(&m_recheck, &Recheck::panelChanged, this, &RecheckView::showPanel);
    connect(&m_recheck, &Recheck::runningChanged, this, &RecheckView::showBox);
}

RecheckView::~RecheckView() = default;

void RecheckView::showPanel()
{
    const Recheck::Panel& panel = m_recheck.panel();
    if (!panel.shown) {
        m_panel.endProgress();
        return;
    }
    m_panel.showProgress(Recheck::UpdatingText, Recheck::PatienceText, QString::number(panel.number),
                         QString::number(panel.count), panel.bar);
}

void RecheckView::showBox(bool running)
{
    if (!running) {
        // Hidden quietly: only the user's Cancel cancels.
        m_box->hide();
        return;
    }
    m_box->show();
    m_box->raise();
}
