#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class PathMapper;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

// A drive chooser above a folder chooser, as the maintenance windows show
// them. The drives are the path mapper's drive roots and "/"; changing the
// drive moves the folder chooser to that drive's root. The folders (hidden
// ones too) are read by the file system model on its own thread, so the UI
// thread never waits for a slow disk.
class DriveFolderChooser : public QWidget {
    Q_OBJECT
public:
    // `driveCaption` and `folderCaption` label the two choosers; an empty
    // caption leaves its label out.
    DriveFolderChooser(const PathMapper& paths, const QString& driveCaption, const QString& folderCaption,
                       QWidget* parent = nullptr);

    // The chosen folder (native, absolute).
    QString folder() const { return m_folder; }
    // Chooses `path` (native) and the drive it lies on.
    void setFolder(const QString& path);

    QComboBox* driveBox() const { return m_drives; }
    QTreeView* folderView() const { return m_view; }
    QLabel* folderLabel() const { return m_folderLabel; }
    // The native roots of the drives, in the drive box's order.
    const QStringList& driveRoots() const { return m_roots; }

Q_SIGNALS:
    void folderChanged(const QString& path);

private:
    void chooseDrive(int index);
    void showFolder(const QString& path);

    QComboBox* m_drives = nullptr;
    QTreeView* m_view = nullptr;
    QLabel* m_folderLabel = nullptr;
    QFileSystemModel* m_model = nullptr;
    QStringList m_roots;
    QString m_folder;
};
