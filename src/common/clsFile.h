#pragma once
// The one class through which the tools handle their work folders and files: make sure a
// folder exists, test for files, collect, delete, copy and rename files by type and name
// pattern. Callers make an instance per use; it keeps nothing but the count of its last
// search.
//
// Every folder argument passes the path check first (empty, or without a separator: a
// Boolean member answers False, the others do nothing) and loses one trailing separator.
// No member shows a message or throws; a step that fails is skipped. Folder contents are
// visited in name order, files before subfolders, subfolders depth first. Symbolic links
// are never followed: deleting one removes the link, and no search descends through one.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qv {

class clsFile {
public:
    // The files the last GetFileTypeLike, RenameFileTypeLike or DelFileTypeLike counted.
    qint32 FilesCount() const { return m_filesCount; }

    // True for a list of no elements or of one empty element.
    bool IsArrEmpt(const QStringList& TempArr) const;

    // True when FileFolder/Filename is an existing file (hidden ones included, not a
    // folder); Filename may hold "*" and "?". Names are compared exactly.
    bool IsFileExists(const QString& FileFolder, const QString& Filename) const;

    // True when the path names an existing entry: a folder, or a file as well. "*" and "?"
    // in the last part match as patterns.
    bool IsFolderExists(const QString& FileFolder) const;

    // Deletes every file of the folder; with InSubFolder every subfolder with its contents
    // too, else the subfolders are left alone.
    void DelAllFilesInFolder(const QString& FileFolder, bool InSubFolder);

    // Deletes the files whose name matches *NameLike* and whose extension is one of
    // FileType's (".jpg", or "*.jpg;*.png"; empty = any), with InSubFolder in the whole
    // tree. Folders stay. FilesCount counts the files deleted in the folder handled last.
    void DelFileTypeLike(const QString& FileFolder, bool InSubFolder, const QString& FileType,
                         const QString& NameLike);

    // Deletes the file of that name directly in the folder (names compared without regard
    // to case).
    void DelFileByName(const QString& FileFolder, const QString& Filename);

    // Collects the full paths of the files whose full path matches *NameLike* and whose
    // extension (from the path's last ".") occurs in FileType as a piece of text, modified
    // at or after CheckDT (an invalid CheckDT takes every file). True when at least one
    // was found; RstFile then holds exactly those, else it keeps what it held.
    bool GetFileTypeLike(const QString& FileFolder, bool InSubFolder, QStringList& RstFile,
                         const QString& FileType, const QString& NameLike,
                         const QDateTime& CheckDT = QDateTime());

    // Creates every missing level of the folder, from the root down. True when the folder
    // exists afterwards.
    bool CreatAFolder(const QString& FileFolder);

    // Deletes the folder with its contents. True when it is gone afterwards (also when it
    // never existed).
    bool DeleteAFolder(const QString& FileFolder);

    // Deletes every subfolder of the folder with its contents; the folder's own files stay.
    // True when no subfolder is left.
    bool DeleteSubFolders(const QString& FileFolder);

    // Copies each file of OriFilefolder named OriFileName (without regard to case) to
    // NewFilefolder/NewFileName (its own name when NewFileName is empty), replacing a file
    // there and creating NewFilefolder when missing. True when a file matched and every
    // copy was made.
    bool CopyFileByName(const QString& OriFilefolder, const QString& OriFileName,
                        const QString& NewFilefolder, const QString& NewFileName);

    // Renames the files that pass the filters of GetFileTypeLike to PreName, a number of
    // at least four digits counting from 0 across the tree, and the old name (KeepOldName)
    // or the old extension. Each file keeps its folder and is renamed once. True when at
    // least one file was counted. A PreName holding a separator is refused (False).
    bool RenameFileTypeLike(const QString& FileFolder, bool InSubFolder, const QString& PreName,
                            bool KeepOldName, const QString& FileType, const QString& NameLike);

    // The size in bytes of an existing file; 0 for an empty path, one without a folder part,
    // or no such file.
    float GetFileKbSize(const QString& FileHoleName) const;

private:
    void collectFiles(const QString& folder, bool inSubFolder, QStringList& found,
                      const QString& fileType, const QString& nameLike, const QDateTime& checkDT);
    void renameFiles(const QString& folder, bool inSubFolder, const QString& preName,
                     bool keepOldName, const QString& fileType, const QString& nameLike);
    void deleteTypeLike(const QString& folder, bool inSubFolder, const QStringList& extensions,
                        const QString& nameLike);

    qint32 m_filesCount = 0;
};

} // namespace qv
