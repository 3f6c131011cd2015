#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class RenameOrMove;

// The modeless window "Rename or move a dance on your computer": shows the
// dance that RenameOrMove was opened on and forwards "&Make this change",
// "&Quit" and the drive list to it. It shows itself when RenameOrMove opens
// and hides when it closes. The directory list reads folders on the file
// system model's own thread, so a large tree never stalls the UI thread.
// UI thread only; `renameOrMove` outlives the window.
class RenameOrMoveWindow : public QWidget {
    Q_OBJECT
public:
    explicit RenameOrMoveWindow(RenameOrMove& renameOrMove, QWidget* parent = nullptr);

    // The directory the directory list has chosen (native).
    QString directory() const { return m_directory; }
    // Moves the directory list to `nativeDirectory` (and the drive list to its drive).
    void setDirectory(const QString& nativeDirectory);

    QLineEdit* newNameBox() const { return m_newName; }
    QComboBox* driveList() const { return m_drives; }
    QPushButton* makeButton() const { return m_make; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showDance();
    void chooseDrive(int index);
    void chooseDirectory(const QString& nativeDirectory);
    int driveIndexOf(const QString& nativeDirectory) const;

    RenameOrMove& m_renameOrMove;
    QLabel* m_oldName = nullptr;
    QLineEdit* m_newName = nullptr;
    QLabel* m_oldPath = nullptr;
    QComboBox* m_drives = nullptr;
    QTreeView* m_directories = nullptr;
    QFileSystemModel* m_model = nullptr;
    QPushButton* m_make = nullptr;
    QPushButton* m_quit = nullptr;
    QString m_directory;
};
