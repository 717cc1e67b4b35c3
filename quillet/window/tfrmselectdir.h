#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillet {

// The chooser of the Excel file's name: a folder tree (the folders from the drive's root down
// to the current folder, and the current folder's own folders), the "*.xls" files of the
// current folder and the drives drive the name in Edit1, which the user may also type.
// Shown modally; the caller reads Edit1 when it closes with "Ok".
class TfrmSelectDir : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDir(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTreeWidget* DirectoryListBox1;
    QListWidget* FileListBox1;
    QComboBox* DriveComboBox1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

    // The folder the tree shows as current.
    QString directory() const { return directory_; }
    // Makes a folder current: the tree and the file list follow, and Edit1 gets the folder
    // followed by the separator (DirectoryListBox1DblClick).
    void setDirectory(const QString& folder);

    void FormCreate();

private:
    void CreateControls();
    void DirectoryListBox1DblClick();
    void FileListBox1Click(QListWidgetItem* item);
    void DriveComboBox1Change();
    QString driveOf(const QString& folder) const;

    QString directory_;
};

} // namespace quillet
