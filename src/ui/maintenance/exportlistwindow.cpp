/*
 * Collects a folder and a file name, hands both to the exporter and waits for its signals. ok()
 * starts this and disables the button; the written signal closes the dialog, while failed leaves
 * it open for another try. showFresh() puts the entries back to their defaults between exports,
 * and the event filter keeps the name selected so that typing replaces it.
 */
#include "ui/maintenance/exportlistwindow.h"

#include "ui/accessiblename.h"
#include "ui/maintenance/drivefolderchooser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ExportListWindow::ExportListWindow(DanceExporter::Services services, const PathMapper& paths, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_programDir(services.programDir)
{
    setWindowTitle(QString::fromLatin1(Title));
    setObjectName(QStringLiteral("exportSelected"));
    // The services are moved away here, so m_programDir takes its copy earlier, in the initialiser
    // list.
    m_exporter = new DanceExporter(std::move(services), this);

    m_chooser = new DriveFolderChooser(paths, QString(), QString::fromLatin1(FolderCaption), this);
    m_chooser->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    m_chooser->setMinimumHeight(fontMetrics().height() * 14);

    m_name = new QLineEdit(QString::fromLatin1(DanceExport::DefaultName), this);
    m_name->setObjectName(QStringLiteral("fileName"));
    m_name->installEventFilter(this);
    auto* nameLabel = new QLabel(QStringLiteral("&File Name"), this);
    nameLabel->setBuddy(m_name);
    Accessible::name(m_name, nameLabel->text());

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setDefault(true);
    Accessible::name(m_ok, m_ok->text());

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser, 1);
    layout->addLayout(nameRow);
    layout->addLayout(okRow);
    // Fixed size: the window offers nothing to gain from being larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_chooser, &DriveFolderChooser::folderChanged, m_name, &QLineEdit::selectAll);
    connect(m_ok, &QPushButton::clicked, this, &ExportListWindow::ok);
    // Both outcomes enable the button again: the dialog is only hidden by accept(), and
    // showFresh() does not touch the button.
    connect(m_exporter, &DanceExporter::written, this, [this] {
        m_ok->setEnabled(true);
        accept();
    });
    connect(m_exporter, &DanceExporter::failed, this, [this] { m_ok->setEnabled(true); });
}

void ExportListWindow::showFresh()
{
    // While an export runs, the folder and the name stay as they were handed over; the window
    // merely comes to the front.
    if (!m_exporter->running()) {
        m_chooser->setFolder(m_programDir);
        m_name->setText(QString::fromLatin1(DanceExport::DefaultName));
    }
    show();
    raise();
    activateWindow();
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

void ExportListWindow::ok()
{
    // When exportTo() returns false the button stays enabled, so the user can correct the entries
    // and press it again.
    if (m_exporter->exportTo(m_chooser->folder(), m_name->text()))
        m_ok->setEnabled(false);
}

bool ExportListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::FocusIn) {
        // After the focus event: a mouse click would otherwise place the caret
        // and drop the selection again.
        QTimer::singleShot(0, m_name, [box = m_name] { box->selectAll(); });
    }
    // The event is passed on, not consumed, so the box still handles its focus normally.
    return QDialog::eventFilter(watched, event);
}
