/*
 * Lets the user pick a folder through a drive box and a directory tree. m_roots runs parallel to
 * the entries of the drive box, with "/" at index 0, so both must be filled together. Moving in
 * the tree updates m_folder directly, while setFolder() and chooseDrive() both end in
 * showFolder(); either way folderChanged is emitted only when the folder differs from the last
 * one.
 */
#include "ui/maintenance/drivefolderchooser.h"

#include "platform/pathmapper.h"
#include "ui/accessiblename.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The root itself counts as below. The added slash keeps "/mnt/cdrom" from matching the root
// "/mnt/cd"; "/" needs its own case, as "//" would match no clean path. Other roots must come
// without a trailing slash.
bool isBelow(const QString& path, const QString& root)
{
    if (root == u"/")
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

} // namespace

DriveFolderChooser::DriveFolderChooser(const PathMapper& paths, const QString& driveCaption,
                                       const QString& folderCaption, QWidget* parent)
    : QWidget(parent)
{
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("drive"));
    m_drives->addItem(QStringLiteral("/"));
    m_roots.append(QStringLiteral("/"));
    const QMap<QChar, QString>& roots = paths.driveRoots();
    for (auto it = roots.cbegin(); it != roots.cend(); ++it) {
        m_drives->addItem(QString(it.key()) + QStringLiteral(":  ") + it.value());
        m_roots.append(it.value());
    }
    Accessible::name(m_drives, driveCaption.isEmpty() ? QStringLiteral("Drive") : driveCaption);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_model->setReadOnly(true);
    m_model->setRootPath(QStringLiteral("/"));

    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("folders"));
    m_view->setModel(m_model);
    m_view->header()->hide();
    // The name stands in column 0; the model's further columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_view->hideColumn(column);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    Accessible::name(m_view, folderCaption.isEmpty() ? QStringLiteral("Folder") : folderCaption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!driveCaption.isEmpty()) {
        auto* label = new QLabel(driveCaption, this);
        label->setBuddy(m_drives);
        layout->addWidget(label);
    }
    layout->addWidget(m_drives);
    if (!folderCaption.isEmpty()) {
        m_folderLabel = new QLabel(folderCaption, this);
        m_folderLabel->setBuddy(m_view);
        layout->addWidget(m_folderLabel);
    }
    layout->addWidget(m_view, 1);

    // activated is emitted for the user's choice only, so setCurrentIndex() in setFolder() does
    // not run chooseDrive() and throw the folder back to the drive's root.
    connect(m_drives, &QComboBox::activated, this, &DriveFolderChooser::chooseDrive);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        const QString path = m_model->filePath(current);
        if (path == m_folder)
            return;
        m_folder = path;
        Q_EMIT folderChanged(m_folder);
    });
}

void DriveFolderChooser::setFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // The drive whose root holds the folder most closely.
    int drive = 0;
    // The longest matching root wins: with "/", "/mnt/d" and "/mnt/d/music", the folder
    // "/mnt/d/music/waltz" selects the third. If none matches, "/" remains.
    for (int i = 1; i < m_roots.size(); ++i) {
        if (isBelow(clean, m_roots[i]) && m_roots[i].size() > m_roots[drive].size())
            drive = i;
    }
    m_drives->setCurrentIndex(drive);
    m_view->setRootIndex(m_model->index(m_roots[drive]));
    showFolder(clean);
}

void DriveFolderChooser::chooseDrive(int index)
{
    if (index < 0 || index >= m_roots.size())
        return;
    m_view->setRootIndex(m_model->index(m_roots[index]));
    showFolder(m_roots[index]);
}

void DriveFolderChooser::showFolder(const QString& path)
{
    const bool changed = path != m_folder;
    m_folder = path;
    const QModelIndex index = m_model->index(path);
    {
        // The blocked signals reach neither the constructor's handler nor the view, so the
        // scrolling is done by hand below.
        const QSignalBlocker quiet(m_view->selectionModel());
        m_view->setCurrentIndex(index);
    }
    // A path the model does not find still becomes m_folder and is announced; only the tree is
    // left without a current entry.
    if (index.isValid()) {
        m_view->expand(index);
        m_view->scrollTo(index);
    }
    if (changed)
        Q_EMIT folderChanged(m_folder);
}
