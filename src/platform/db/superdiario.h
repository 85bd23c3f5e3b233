#pragma once

#include <QString>

#include <string>

// The journal that binds the files of one commit (SQLite's super-journal) lies beside the
// databases the commit writes, not beside the workspace's own file: when the data folder is
// opened after a crash from another account or computer, whose workspace file lies elsewhere,
// the journal is found there and every file of the commit rolls back together.
//
// SQLite names that journal after the connection's main file and writes the name into each
// file's journal. A file system of ours, SQLite's default in the process, puts it in the folder
// the commit names instead, and when a journal names one that is not where it says, looks for it
// by its name (unique, random) in the folders of the databases opened. A rollback journal kept
// between commits does not sync its folder again at each one (superdiario.cpp). Every other file
// goes straight to the system's file system.
namespace Superdiario {

// Makes it SQLite's default file system, once.
void Instalar();

// How many folders were synced for journals found already there, since the process began.
int CarpetasSincronizadas();

// While it lives, the super-journal of a commit made on this thread goes to carpeta.
class CarpetaCommit {
public:
    explicit CarpetaCommit(const QString& carpeta);
    ~CarpetaCommit();
    CarpetaCommit(const CarpetaCommit&) = delete;
    CarpetaCommit& operator=(const CarpetaCommit&) = delete;

private:
    std::string anterior_;
};

} // namespace Superdiario
