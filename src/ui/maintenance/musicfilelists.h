#pragma once

#include <QFutureWatcher>
#include <QStringList>
#include <QWidget>

class DriveFolderChooser;
class PathMapper;
class Prompts;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;

// "Location of music files:" on the dance maintenance screen: the drive list,
// the directory list and the file list (or, with "Show &Recent", the
// directory's music files newest first), "Show &Wide", "Refresh" and the file
// pattern; in the import the imported-files list takes their place.
//
// Directories are read off the UI thread: the lists by the file system
// model's own thread, the recent list and the drive check on the thread pool.
// UI thread only; the path mapper and the prompts outlive the widget.
class MusicFileLists : public QWidget {
    Q_OBJECT
public:
    MusicFileLists(const PathMapper& paths, Prompts& prompts, QWidget* parent = nullptr);
    ~MusicFileLists() override;

    // The directory the lists show (native) and the file chosen in it.
    QString directory() const { return m_directory; }
    void setDirectory(const QString& nativeDirectory);
    // Chooses `fileName` in the file list (once the directory is read) without
    // reporting it as the user's choice.
    void chooseFile(const QString& fileName);
    // The import: the dropped files' names in place of the three lists.
    void showImported(const QStringList& names);
    void setImportMode(bool import);
    // Which of "Show &Wide" and "Show &Recent" the mode offers.
    void setOffered(bool wide, bool recent);
    // Unticks both boxes (the next opening starts narrow, with the file list).
    void resetBoxes();
    bool wide() const;
    // Reads the drive, directory and file lists again.
    void refresh();

    DriveFolderChooser* chooser() const { return m_chooser; }
    QListView* fileList() const { return m_files; }
    QListWidget* recentList() const { return m_recent; }
    QListWidget* importedList() const { return m_imported; }
    QCheckBox* wideBox() const { return m_wide; }
    QCheckBox* recentBox() const { return m_recentBox; }
    QPushButton* refreshButton() const { return m_refresh; }
    QLabel* patternLabel() const { return m_pattern; }
    // The recent list's names once read (for tests: the read runs on a worker).
    QFuture<QStringList> recentRead() const { return m_recentWatcher.future(); }

Q_SIGNALS:
    // The user chose a directory or a file.
    void directoryChosen(const QString& nativeDirectory);
    void fileChosen(const QString& fileName);
    void wideChanged(bool wide);

private:
    void buildFileModel();
    void showFileDirectory();
    void selectPendingFile();
    void setRecentShown(bool shown);
    void readRecent();
    void checkDrive(int index);
    void applyWidths();
    void scrollToFolder();

    Prompts& m_prompts;
    QLabel* m_caption;
    DriveFolderChooser* m_chooser;
    QFileSystemModel* m_fileModel = nullptr;
    QSortFilterProxyModel* m_filesOnly = nullptr;
    QListView* m_files;
    QListWidget* m_recent;
    QListWidget* m_imported;
    QCheckBox* m_wide;
    QCheckBox* m_recentBox;
    QPushButton* m_refresh;
    QLabel* m_pattern;
    QWidget* m_listsRow;
    QString m_directory;
    QString m_pendingFile;
    bool m_import = false;
    bool m_choosing = false;
    bool m_scrollPending = false;
    QFutureWatcher<QStringList> m_recentWatcher;
    QFutureWatcher<bool> m_driveWatcher;
    int m_recentGeneration = 0;
};
