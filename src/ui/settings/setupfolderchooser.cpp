/*
 * Pairs a text box with a browse button and converts between the stored form of a folder, which
 * the box shows, and the native form, which the dialog needs. Typing and browsing both end in
 * edited(), while setStoredFolder() changes the box silently.
 */
#include "ui/settings/setupfolderchooser.h"

#include "platform/pathmapper.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

// The path mapper is kept by reference and must outlive this widget.
SetupFolderChooser::SetupFolderChooser(const PathMapper& paths, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_paths(paths)
    , m_caption(caption)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_box = new QLineEdit(this);
    m_box->setAccessibleName(caption.trimmed());
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Choose a folder"));
    m_browse->setAccessibleName(caption.trimmed() + QStringLiteral(" browse"));
    layout->addWidget(m_box, 1);
    layout->addWidget(m_browse);
    connect(m_box, &QLineEdit::textEdited, this, &SetupFolderChooser::edited);
    connect(m_browse, &QToolButton::clicked, this, &SetupFolderChooser::browse);
}

QString SetupFolderChooser::storedFolder() const
{
    return m_box->text();
}

void SetupFolderChooser::setStoredFolder(const QString& folder)
{
    m_box->setText(folder);
    m_box->setCursorPosition(0);
}

void SetupFolderChooser::browse()
{
    const QString native = m_paths.folderToNative(m_box->text());
    // Starts in the home folder when the stored one maps to nothing or does not exist here.
    const QString start = !native.isEmpty() && QDir(native).exists() ? native : QDir::homePath();
    // The toolkit's own dialog: the desktop's may load slowly over a portal.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, m_caption.trimmed(), start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Empty means the dialog was cancelled; the box keeps its text.
    if (chosen.isEmpty())
        return;
    setStoredFolder(m_paths.folderToStored(chosen));
    // Emitted by hand, because setText sends no textEdited.
    Q_EMIT edited();
}
