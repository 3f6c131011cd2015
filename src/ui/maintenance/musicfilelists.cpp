/*
 * Keeps a directory chooser, a file list and a list of recent files on the same directory, and
 * reports what the user picks in them. A new directory, from setDirectory() or from the chooser,
 * goes through showFileDirectory(), which points the filter and the file model at it and rereads
 * the recent list if that is shown. Since the model loads in the background, a wanted file is
 * remembered and selected again once the directory has been read. m_choosing is set while code
 * changes the lists, so that only the user's own choices are signalled.
 */
#include "ui/maintenance/musicfilelists.h"

#include "maintenance/dropcheck.h"
#include "platform/prompts.h"
#include "ui/accessiblename.h"
#include "ui/maintenance/drivefolderchooser.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPromise>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Widths of the lists in twips: narrow, and with "Show &Wide".
constexpr int NarrowList = 2535;
constexpr int WideList = 5650;
constexpr int WideImportedList = 9325;

// The directory's music files that can be opened, newest first. Runs on a worker.
QStringList newestFirst(const QString& directory)
{
    // Unsorted, since the order is set below; a directory that does not exist gives an empty list.
    QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::NoSort);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QFileInfo& file) { return !DropCheck::recentListed(file.fileName()); }),
                files.end());
    // The later time comes first; files with equal times keep the order in which the directory
    // listed them.
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList names;
    names.reserve(files.size());
    for (const QFileInfo& file : std::as_const(files))
        names.append(file.fileName());
    return names;
}

// The file list shows the files of its directory only: a directory the file
// system model was once asked for by path would otherwise show up among them.
class FilesOnly final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The directory must already be a clean path, because filterAcceptsRow() compares it with one
    // as plain text. Without invalidateFilter() the rows would still be judged by the previous
    // directory.
    void setDirectory(const QString& directory)
    {
        m_directory = directory;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        // Rows under any other parent pass, since the folders leading to the directory must exist
        // in the proxy for it to have an index there. With "/music/new" as the directory, "music"
        // and "new" pass, but a folder "old" inside "new" is dropped.
        if (QDir::cleanPath(files->filePath(parent)) != m_directory)
            return true;
        return !files->isDir(files->index(row, 0, parent));
    }

private:
    QString m_directory;
};

// Runs `job` on the thread pool; the future carries its result back.
template <typename T, typename Job> QFuture<T> onPool(Job job)
{
    // The pool's function object must be copyable and QPromise can only be moved, so the job
    // shares it through a pointer. If the promise is destroyed unfinished, the future ends without
    // a result, which is why the watchers check resultCount() first.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
    return future;
}

} // namespace

MusicFileLists::MusicFileLists(const PathMapper& paths, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_prompts(prompts)
    , m_caption(new QLabel(QStringLiteral("Location of music files:"), this))
    , m_chooser(new DriveFolderChooser(paths, QString(), QString(), this))
    , m_files(new QListView(this))
    , m_recent(new QListWidget(this))
    , m_imported(new QListWidget(this))
    , m_wide(new QCheckBox(QStringLiteral("Show &Wide"), this))
    , m_recentBox(new QCheckBox(QStringLiteral("Show &Recent"), this))
    , m_refresh(new QPushButton(QStringLiteral("Refresh"), this))
    // The pattern may break after each ";" to fit the lists' width.
    , m_pattern(new QLabel(DropCheck::filePattern().replace(u';', QStringLiteral(";\u200B")), this))
    , m_listsRow(new QWidget(this))
{
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    Accessible::name(m_chooser->driveBox(), QStringLiteral("Drive"));
    Accessible::name(m_chooser->folderView(), QStringLiteral("Directory"));
    m_files->setObjectName(QStringLiteral("fileList"));
    Accessible::name(m_files, QStringLiteral("Files"));
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recent->setObjectName(QStringLiteral("recentList"));
    Accessible::name(m_recent, QStringLiteral("Recent files"));
    m_recent->hide();
    m_imported->setObjectName(QStringLiteral("importedList"));
    Accessible::name(m_imported, QStringLiteral("Imported files"));
    // The imported names are for reading only; no choice is reported from this list.
    m_imported->setSelectionMode(QAbstractItemView::NoSelection);
    m_imported->hide();
    m_wide->setToolTip(QStringLiteral(" Show wider window for long file names "));
    Accessible::name(m_wide, m_wide->text());
    m_recentBox->setToolTip(QStringLiteral(" Organize dance file list by dates "));
    Accessible::name(m_recentBox, m_recentBox->text());
    m_refresh->setToolTip(QStringLiteral(" If add'l dances added to directory, hit refresh to redisplay the list "));
    Accessible::name(m_refresh, m_refresh->text());
    // In a dialog an auto-default button could be pressed by Enter.
    m_refresh->setAutoDefault(false);
    m_pattern->setWordWrap(true);
    QFont small = m_pattern->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_pattern->setFont(small);
    // The accessible name is the plain pattern, without the invisible break characters of the
    // visible text.
    m_pattern->setAccessibleName(DropCheck::filePattern());

    // Must come before the chooser is connected, as its signal leads to showFileDirectory(), which
    // uses the model and the proxy.
    buildFileModel();

    auto* lists = new QHBoxLayout(m_listsRow);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->setSpacing(6);
    lists->addWidget(m_chooser);
    lists->addWidget(m_files);
    lists->addWidget(m_recent);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_wide);
    boxes->addWidget(m_recentBox);
    boxes->addStretch(1);
    boxes->addWidget(m_refresh);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_caption);
    layout->addWidget(m_listsRow, 1);
    layout->addWidget(m_imported, 1);
    layout->addLayout(boxes);
    layout->addWidget(m_pattern);
    applyWidths();

    connect(m_chooser, &DriveFolderChooser::folderChanged, this, [this](const QString& path) {
        m_directory = path;
        showFileDirectory();
        // Not reported while setDirectory() itself is moving the chooser.
        if (!m_choosing)
            Q_EMIT directoryChosen(path);
    });
    // activated() comes only from the user, and also when the same drive is picked again, so
    // reselecting a drive after inserting a disk repeats the check.
    connect(m_chooser->driveBox(), &QComboBox::activated, this, &MusicFileLists::checkDrive);
    if (auto* folders = qobject_cast<QFileSystemModel*>(m_chooser->folderView()->model())) {
        connect(folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
            // The chosen folder is a row of its parent, so for "/music/new" the load of "/music"
            // counts. Clearing the flag makes this happen once per setDirectory(); later loads
            // leave the user's scroll position alone.
            if (m_scrollPending && QDir::cleanPath(path) == QFileInfo(m_directory).absolutePath()) {
                m_scrollPending = false;
                scrollToFolder();
            }
        });
    }
    connect(m_wide, &QCheckBox::toggled, this, [this](bool wide) {
        applyWidths();
        Q_EMIT wideChanged(wide);
    });
    connect(m_recentBox, &QCheckBox::toggled, this, &MusicFileLists::setRecentShown);
    connect(m_refresh, &QPushButton::clicked, this, &MusicFileLists::refresh);
    connect(m_recent, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Q_EMIT fileChosen(item->text()); });
    // The watcher follows only the future set last, so a slow read of an earlier directory cannot
    // overwrite the names of the current one.
    connect(&m_recentWatcher, &QFutureWatcher<QStringList>::finished, this, [this] {
        const QStringList names = m_recentWatcher.future().resultCount() > 0 ? m_recentWatcher.result() : QStringList();
        m_recent->clear();
        m_recent->addItems(names);
    });
    connect(&m_driveWatcher, &QFutureWatcher<bool>::finished, this, [this] {
        if (m_driveWatcher.future().resultCount() > 0 && !m_driveWatcher.result())
            m_prompts.message(
                QStringLiteral("Either there is no disk in the selected drive, or the disk contains corrupted data.\n"
                               " Please insert a disk and reselect this drive, or select a different drive"));
    });
}

MusicFileLists::~MusicFileLists()
{
    // Waits for the latest job of each watcher. Jobs replaced earlier are not waited for; they
    // hold only their own copy of a path and never touch the widget.
    m_recentWatcher.waitForFinished();
    m_driveWatcher.waitForFinished();
}

// Builds the model on first use and replaces it on refresh(). The proxy and the view stay, so the
// view's selection model and its connection survive; the caller must then set the directory again,
// since the new model has no root path yet.
void MusicFileLists::buildFileModel()
{
    QFileSystemModel* old = m_fileModel;
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::Files | QDir::Hidden | QDir::System);
    m_fileModel->setNameFilters(DropCheck::nameFilters());
    // Files that do not match are hidden instead of being shown greyed out.
    m_fileModel->setNameFilterDisables(false);
    m_fileModel->setReadOnly(true);
    if (!m_filesOnly)
        m_filesOnly = new FilesOnly(this);
    m_filesOnly->setSourceModel(m_fileModel);
    // True only the first time. setModel() creates a new selection model, so the connection
    // belongs in this branch; its handler looks up m_fileModel when called and thus finds the
    // current one.
    if (m_files->model() != m_filesOnly) {
        m_files->setModel(m_filesOnly);
        connect(m_files->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (!m_choosing && current.isValid())
                        Q_EMIT fileChosen(m_fileModel->fileName(m_filesOnly->mapToSource(current)));
                });
    }
    // Deleted only after the proxy has moved to the new model. Its directoryLoaded connection goes
    // with it, so the new model needs its own.
    delete old;
    connect(m_fileModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (QDir::cleanPath(path) == QDir::cleanPath(m_directory))
            selectPendingFile();
    });
}

void MusicFileLists::setDirectory(const QString& nativeDirectory)
{
    // Restores the previous value on leaving, so nested calls such as selectPendingFile() do not
    // clear the flag too early.
    const QScopedValueRollback<bool> choosing(m_choosing, true);
    m_directory = QDir::cleanPath(nativeDirectory);
    m_chooser->setFolder(m_directory);
    // Called directly, because after refresh() the directory is unchanged but the new model must
    // still be pointed at it.
    showFileDirectory();
    // The directory list shows its chosen folder once the folder holding it is read.
    m_scrollPending = true;
    // Covers a parent folder that is loaded already; the pending flag covers one that is still
    // being read.
    QTimer::singleShot(0, this, &MusicFileLists::scrollToFolder);
}

void MusicFileLists::scrollToFolder()
{
    QTreeView* folders = m_chooser->folderView();
    folders->scrollTo(folders->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void MusicFileLists::showFileDirectory()
{
    // The filter must change before the index is mapped. Going from "/music" to "/music/new", the
    // old filter would still drop "new" as a folder inside "/music", and the view would get an
    // invalid root index.
    static_cast<FilesOnly*>(m_filesOnly)->setDirectory(QDir::cleanPath(m_directory));
    m_files->setRootIndex(m_filesOnly->mapFromSource(m_fileModel->setRootPath(m_directory)));
    selectPendingFile();
    if (m_recentBox->isChecked())
        readRecent();
}

void MusicFileLists::chooseFile(const QString& fileName)
{
    // The name is kept after it has been found, so the same file is chosen again when refresh()
    // builds a new model. An empty name clears the selection.
    m_pendingFile = fileName;
    selectPendingFile();
}

void MusicFileLists::selectPendingFile()
{
    // Keeps the currentChanged handler from reporting this selection as the user's choice.
    const QScopedValueRollback<bool> choosing(m_choosing, true);
    if (m_pendingFile.isEmpty()) {
        m_files->clearSelection();
        return;
    }
    const QModelIndex index = m_filesOnly->mapFromSource(m_fileModel->index(QDir(m_directory).filePath(m_pendingFile)));
    // The file is not known to the model yet or does not exist; the next directoryLoaded for this
    // directory tries again.
    if (!index.isValid())
        return;
    m_files->setCurrentIndex(index);
    m_files->scrollTo(index);
}

void MusicFileLists::showImported(const QStringList& names)
{
    QStringList shown;
    for (int i = 0; i < m_imported->count(); ++i)
        shown.append(m_imported->item(i)->text());
    // An unchanged list is left alone, so it keeps its scroll position.
    if (shown == names)
        return;
    m_imported->clear();
    m_imported->addItems(names);
}

void MusicFileLists::setImportMode(bool import)
{
    m_import = import;
    m_caption->setVisible(!import);
    // Hiding the row hides the chooser and both file lists without altering their own visibility,
    // so leaving the import brings back whichever list "Show &Recent" had selected.
    m_listsRow->setVisible(!import);
    m_pattern->setVisible(!import);
    m_refresh->setVisible(!import);
    m_imported->setVisible(import);
    applyWidths();
}

void MusicFileLists::setOffered(bool wide, bool recent)
{
    // Hiding a box does not untick it: a wide list stays wide until resetBoxes() is called.
    m_wide->setVisible(wide);
    m_recentBox->setVisible(recent);
}

void MusicFileLists::resetBoxes()
{
    // A box that was ticked emits toggled(), so the widths and the visible list follow, and
    // wideChanged(false) is sent; one already unticked does nothing.
    m_wide->setChecked(false);
    m_recentBox->setChecked(false);
}

bool MusicFileLists::wide() const
{
    return m_wide->isChecked();
}

void MusicFileLists::applyWidths()
{
    const bool wide = m_wide->isChecked();
    const int list = Twips::toPixelsX(wide ? WideList : NarrowList, this);
    m_chooser->setFixedWidth(list);
    m_files->setFixedWidth(list);
    m_recent->setFixedWidth(list);
    m_imported->setFixedWidth(Twips::toPixelsX(wide ? WideImportedList : NarrowList, this));
    // The chooser and one file list stand side by side, and the 6 is the spacing of their row:
    // lists of 169 pixels allow the pattern 2 * 169 + 6 = 344.
    m_pattern->setMaximumWidth(2 * list + 6);
}

void MusicFileLists::setRecentShown(bool shown)
{
    m_files->setVisible(!shown);
    m_recent->setVisible(shown);
    // The recent names are read only while they are shown, so each showing reads them anew.
    if (shown)
        readRecent();
}

void MusicFileLists::readRecent()
{
    // Emptied at once, so the previous directory's names do not stand there while the worker
    // reads.
    m_recent->clear();
    // The worker gets its own copy, as m_directory may change on the UI thread meanwhile.
    const QString directory = m_directory;
    m_recentWatcher.setFuture(onPool<QStringList>([directory] { return newestFirst(directory); }));
}

void MusicFileLists::refresh()
{
    // A fresh model reads the directory again, whatever its watcher saw.
    buildFileModel();
    // A copy, since setDirectory() takes its argument by reference and assigns m_directory.
    const QString directory = m_directory;
    setDirectory(directory);
}

void MusicFileLists::checkDrive(int index)
{
    // The index is -1 when the box has no current entry.
    if (index < 0 || index >= m_chooser->driveRoots().size())
        return;
    const QString root = m_chooser->driveRoots().at(index);
    // Asking a drive can block for a long time, so this runs on the pool; only a false result
    // leads to the message.
    m_driveWatcher.setFuture(onPool<bool>([root] {
        const QDir dir(root);
        return dir.exists() && dir.isReadable();
    }));
}
